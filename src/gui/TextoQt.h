// Texts from the core to the widgets: the core's strings and the program's
// literals are UTF-8. One definition for every window, so that windows compiled
// together in one batch share it.
#pragma once

#include <QString>
#include <string>

namespace tuvo::gui {

inline QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
inline QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace tuvo::gui
