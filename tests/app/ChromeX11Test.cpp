// SPDX-License-Identifier: GPL-3.0-or-later
// Run under an X server of its own (xvfb-run): the window learns whether a compositing manager
// runs from the X11 library that Qt's X11 platform loaded, which the program does not link.
#include "app/Chrome.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace oblitrix {
namespace {

// A compositing manager announces itself by owning the selection _NET_WM_CM_S0 of the screen.
class Compositeur
{
public:
  Compositeur() : connexion_(xcb_connect(nullptr, nullptr))
  {
    const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(connexion_)).data;
    fenetre_ = xcb_generate_id(connexion_);
    xcb_create_window(connexion_, XCB_COPY_FROM_PARENT, fenetre_, ecran->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const char nom[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atome = xcb_intern_atom_reply(
        connexion_, xcb_intern_atom(connexion_, 0, sizeof nom - 1, nom), nullptr);
    xcb_set_selection_owner(connexion_, fenetre_, atome->atom, XCB_CURRENT_TIME);
    free(atome);
    synchroniser();
  }
  ~Compositeur()
  {
    xcb_destroy_window(connexion_, fenetre_);
    synchroniser();
    xcb_disconnect(connexion_);
  }
  Compositeur(const Compositeur&) = delete;
  Compositeur& operator=(const Compositeur&) = delete;

private:
  // A round trip: the server has carried out every request sent before it, so that another
  // client, the window's, sees their effect.
  void synchroniser()
  {
    free(xcb_get_input_focus_reply(connexion_, xcb_get_input_focus(connexion_), nullptr));
  }

  xcb_connection_t* connexion_;
  xcb_window_t fenetre_ = 0;
};

TEST(ChromeX11Test, LeCompositeurEstVuParLaBibliothequeDuBureau)
{
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  EXPECT_FALSE(Chrome::compositeurPresent());
  {
    const Compositeur compositeur;
    EXPECT_TRUE(Chrome::compositeurPresent());
  }
  EXPECT_FALSE(Chrome::compositeurPresent());
}

} // namespace
} // namespace oblitrix

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
