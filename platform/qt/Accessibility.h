#pragma once

// What assistive technologies read of the dialog: the window as a dialog whose children are its
// controls in template order (an empty static is left out: it says nothing), and a read-only
// edit box that is read-only and not editable. Installed once, before the first window.

void InstallDialogAccessibility();
