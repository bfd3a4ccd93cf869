// Placeholder translation unit until the module has sources of its own.
namespace oblitrix { void module_editor() {} }
