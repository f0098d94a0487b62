#pragma once
// The pictures of the tool bar buttons, drawn by the program itself.

#include <QIcon>

namespace kt::Icons {

QIcon Open();
QIcon Save();
QIcon TextEditor();
QIcon Material();
QIcon Compare();  // two versions side by side
QIcon NewElement();
QIcon Undo();
QIcon Redo();
QIcon Info();
QIcon ExpertOn();   // the picture store ex_ein
QIcon ExpertOff();  // the picture store ex_aus
QIcon Application();
// The small mark of a table row whose value does not fit its documented format.
QIcon Warning();

}  // namespace kt::Icons
