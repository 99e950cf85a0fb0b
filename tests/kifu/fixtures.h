#pragma once

#include <string>

// What the record tests share.

// The worked example as the board saves it: 7g7f 3c3d 8h2b+ 3a2b B*4e.
inline const std::string kWorkedRecord =
    "# \r\n5\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n7 7 1 1 1\r\n2 0 1 1 0\r\n9 2 3 4 0\r\n";
