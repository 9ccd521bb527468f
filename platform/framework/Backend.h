// SPDX-License-Identifier: MIT
#pragma once

// What the framework needs of a window toolkit: a dialog window with its controls made from a
// template, its modal loop, and a few operations on the controls. The Qt backend (platform/qt)
// and the web backend (platform/web) implement it; nothing here names a toolkit type. The seam
// has one direction: the framework calls the backend, and the backend reaches back only through
// the CommandSink it is handed, so a backend builds and runs without the framework.

#include "Afx.h"
#include "platform/resources/DialogTemplate.h"
#include "platform/resources/IconImage.h"
#include "platform/text/Text.h"

#include <vector>

namespace backend {

// Where a dialog window sends its commands (button clicks, the OK and cancel commands): the
// framework's window implements it. from is the control that gave the command, or null.
class CommandSink {
public:
    virtual void OnBackendCommand(UINT id, UINT code, HWND from) = 0;

protected:
    ~CommandSink() = default;
};

// What the toolkit is told of the program; the application's own words reach the backend only
// through here and through the operations below.
struct ToolkitIdentity {
    const char* programName = "";    // the executable's name: the start of every message
    const char* desktopId = nullptr; // the launcher's id (the Wayland app id), when there is one
    const char* noDisplayHint = nullptr; // added to the message when no display can be opened
    const char* language = nullptr; // the language of the interface ("it"), whatever the locale
};

// Prepares the toolkit for windows (or, when the toolkit has been started already, only applies
// the identity): the toolkit's own texts, such as the edit boxes' context menus, speak the
// identity's language. The user's command line never reaches it. False, with one line on
// standard error, when no display can be opened.
bool InitializeToolkit(const ToolkitIdentity& identity);
// Ends what InitializeToolkit began, before static destruction.
void ShutdownToolkit();

// Creates the dialog window and its controls, in template order, hidden, above the parent
// window when there is one. Commands from the window (button clicks, the OK and cancel
// commands) are sent to owner. Null when a control's class is unknown.
HWND CreateDialogWindow(CommandSink& owner, const DialogTemplate& dialog, HWND parent);
void DestroyDialogWindow(HWND dialog);
// The controls of the dialog, in template order.
std::vector<HWND> DialogControls(HWND dialog);

// Shows the dialog and runs its modal loop until EndModalLoop; answers the end code.
INT_PTR RunModalLoop(HWND dialog);
void EndModalLoop(HWND dialog, INT_PTR result);

Text GetWindowText(HWND window);
void SetWindowText(HWND window, const Text& text);
bool IsButtonChecked(HWND button);
void SetButtonChecked(HWND button, bool checked);
void SetFocus(HWND window);
void CenterOnScreen(HWND window);
void SetWindowIcon(HWND window, HICON icon, bool large);
// The name and description that assistive technologies announce for a control.
void SetAccessibleName(HWND window, const Text& name);
void SetAccessibleDescription(HWND window, const Text& description);
// Names one radio group, given its buttons: each button says which group it belongs to.
void SetRadioGroupName(const std::vector<HWND>& buttons, const Text& name);

// An icon made of the given images; it lives until the process ends. Null for no images.
HICON CreateIcon(const std::vector<IconBitmap>& images);

} // namespace backend
