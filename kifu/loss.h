#pragma once

#include <string>
#include <vector>

#include "kifu/formats.h"
#include "record/kifu.h"

// What a record written in a format left out, in words, one message for each kind of loss:
// "USI keeps no comments; 23 comment lines left out". `name` is the format as messages name it
// ("CSA"); `keepsHeader` whether it has a header at all (some of whose lines it may lack keys
// for). Empty when nothing was lost.
std::vector<std::string> LossMessages(const std::string& name, bool keepsHeader, const Kifu& kifu,
                                      const KifuLoss& loss);

// The format as messages name it: "KIF", "CSA", "SFEN".
std::string FormatTitle(Format format);
