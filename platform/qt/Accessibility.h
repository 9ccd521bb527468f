// SPDX-License-Identifier: MIT
#pragma once

// What assistive technologies read of the dialog: the window as a dialog whose children are its
// controls in template order (an empty static is left out: it says nothing) and whose
// description is the text of its group boxes and static texts, and a read-only edit box that is
// read-only and not editable. Installed once, before the first window.

class QLineEdit;

void InstallDialogAccessibility();

// Tells a screen reader, once, the text the program has just put in a read-only edit box while
// the focus is on another control of its window: "<name> <text>", sent as a new description of
// the focused control (what Orca presents of the object it follows, which stays that control),
// and then its description as it is.
void AnnounceProgramText(QLineEdit* edit);
