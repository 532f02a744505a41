#pragma once

#include <Qt>

namespace shell {

class TForm1Base;

// The main window's login image: a left click opens the users window (to administrators,
// or to anybody while the login is off), a right click switches the user. The main
// window's handlers `TForm1_img_loginClick` and `TForm1_img_loginMouseUp` call these.
void openUsersWindow(TForm1Base& form);
// The login gate of the main program: asks for a user when the login is on and loads the
// permissions. The main program's main window runs it as its TForm1_ChecarUsoLogin.
void checkLoginUse(TForm1Base& form);
void switchUser(TForm1Base& form, Qt::MouseButton button);

} // namespace shell
