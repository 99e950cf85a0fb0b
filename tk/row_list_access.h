#pragma once

// What assistive technology is told of a RowList: a list whose children are its rows, each
// named by its text, the current row selected and, while the list has the keyboard focus,
// focused. The rows' interfaces are made when first asked for.

class RowList;

// Lets Qt make a RowList's interface; done by every RowList before it can be asked for one.
void InstallRowListAccess();
// The current row changed (or the focus came to the list).
void RowListCurrentChanged(const RowList* list);
// Rows first..last were added, removed or given new texts.
void RowListRowsChanged(const RowList* list, int first, int last);
