# Warnings are errors for the project's own targets.
function(oblitrix_avertissements cible)
  target_compile_options(${cible} PRIVATE -Wall -Wextra -Werror)
endfunction()

# The core modules must stay free of Qt: they run headless and are tested alone.
function(oblitrix_module_sans_qt cible)
  oblitrix_avertissements(${cible})
  get_target_property(liens ${cible} LINK_LIBRARIES)
  if(liens)
    foreach(lien IN LISTS liens)
      if(lien MATCHES "Qt")
        message(FATAL_ERROR "${cible} ne doit pas dépendre de Qt (${lien})")
      endif()
    endforeach()
  endif()
endfunction()
