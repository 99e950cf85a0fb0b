#pragma once

// What assistive technology (a screen reader) is told of what the window draws, which it cannot
// read from the pixels. A paint box is described by a TAccessible: its name, and what it shows
// as a table of cells or as a list of items, each with a name, whether it is selected, and the
// one the keyboard's cursor is on. The toolkit answers assistive technology from the
// description through Qt's accessibility interfaces (which reach AT-SPI on Linux) and, told
// that the box changed, sends the events for what changed. An announcement is a line of text
// sent as a notification, for what happened without a change of focus (a move was made).

#include <string>

#include "tk/canvas.h"

class TForm;
class TPaintBox;

class TAccessible {
 public:
  virtual ~TAccessible() = default;
  virtual std::string Name() const = 0;
  // A table of this many columns, filled row after row from the top left; 0 for a list.
  virtual int Columns() const = 0;
  virtual int Count() const = 0;
  virtual std::string ItemName(int index) const = 0;
  virtual bool ItemSelected(int index) const = 0;
  // Where the item is drawn, in the box's pixels.
  virtual TRect ItemRect(int index) const = 0;
  // The item the cursor is on, or -1.
  virtual int Current() const = 0;
};

// Describes `box` by `model`, which must outlive the box's widget.
void SetAccessible(TPaintBox* box, TAccessible* model);
// Tells assistive technology what changed in the box's description since it was last told:
// its name, the items' names and selection, their number, and the current item, which becomes
// the focus while the box has the keyboard focus. Does nothing while no assistive technology
// listens.
void AccessibleChanged(TPaintBox* box);
// Sends `text` as the form's announcement; nothing while no assistive technology listens.
void Announce(TForm* form, const std::string& text);
// The form's last announcement.
std::string LastAnnouncement(const TForm* form);
