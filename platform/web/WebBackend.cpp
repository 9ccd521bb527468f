// SPDX-License-Identifier: MIT
// The framework's backend operations (Backend.h) in a web page: the C++ half, which turns the
// template into controls with pixel rectangles and routes the page's commands to the owner; the
// page's half is in dom/ (Controls.js builds the elements). Handles are the page's small
// integers.

#include "platform/framework/Backend.h"
#include "platform/resources/DialogUnits.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

extern "C" {
int numerello_dom_available();
void numerello_dom_set_language(const char* language);
int numerello_dom_base_units(int dialog, const char16_t* face, int length, int pointSize, int width,
                             int height);
int numerello_dom_create_dialog(const char16_t* caption, int length, const char16_t* face,
                                int faceLength, int closeButton, int okCommand, int cancelCommand);
int numerello_dom_create_control(int dialog, const char* kind, const char* facts, int id,
                                 const char16_t* text, int length, int groupFirst, int groupEnd,
                                 int order, int count);
void numerello_dom_place(int handle, int x, int y, int width, int height);
void numerello_dom_destroy(int handle);
int numerello_dom_run_modal(int dialog);
void numerello_dom_end_modal(int dialog, int result);
int numerello_dom_text_length(int handle);
void numerello_dom_copy_text(int handle, char16_t* text, int length);
void numerello_dom_set_text(int handle, const char16_t* text, int length);
int numerello_dom_is_checked(int handle);
void numerello_dom_set_checked(int handle, int checked);
void numerello_dom_set_focus(int handle);
void numerello_dom_set_accessible(int handle, int description, const char16_t* text, int length);
void numerello_dom_name_group(const int* handles, int count, const char16_t* text, int length);
void numerello_dom_set_icon(const std::uint32_t* pixels, int width, int height);
}

namespace {

int ToInt(HWND window) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(window));
}
HWND ToHandle(int handle) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
}
int Length(std::u16string_view text) {
    return static_cast<int>(text.size());
}

struct DialogRecord {
    backend::CommandSink* owner = nullptr;
    std::vector<HWND> controls;
    bool ended = false;
    INT_PTR result = -1;
    // What the layout needs again when the page's size changes.
    std::u16string face;
    int pointSize = 8;
    std::int16_t cx = 0, cy = 0;
    std::vector<std::array<std::int16_t, 4>> rectangles; // each control's x, y, cx, cy
};

std::map<int, DialogRecord>& Dialogs() {
    static std::map<int, DialogRecord> dialogs;
    return dialogs;
}

std::vector<IconBitmap>& Icons() {
    static std::vector<IconBitmap> icons; // one image each: the one the page shows
    return icons;
}

// What the page makes of a control: the element kind dom/Controls.js builds ("edit", "static",
// "push", "radio", "check", "group"), or null for a class the backend does not know.
const char* KindOf(const DialogItemTemplate& item) {
    if (IsClass(item.windowClass, ControlClass::kEdit))
        return "edit";
    if (IsClass(item.windowClass, ControlClass::kStatic))
        return "static";
    if (!IsClass(item.windowClass, ControlClass::kButton))
        return nullptr;
    switch (item.style & BS_TYPEMASK) {
    case BS_GROUPBOX:
        return "group";
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return "radio";
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        return "check";
    default:
        return "push";
    }
}

// The control's style bits as the words the page reads: the page never sees a bit.
std::string FactsOf(const DialogItemTemplate& item) {
    std::string facts;
    const auto add = [&facts](bool holds, const char* word) {
        if (holds)
            facts.append(facts.empty() ? "" : " ").append(word);
    };
    const std::uint32_t style = item.style;
    const std::uint32_t buttonKind = style & BS_TYPEMASK;
    add((style & WS_VISIBLE) != 0, "visible");
    add((style & WS_DISABLED) != 0, "disabled");
    add((style & WS_TABSTOP) != 0, "tabstop");
    if (IsClass(item.windowClass, ControlClass::kEdit)) {
        add((style & ES_READONLY) != 0, "readonly");
        add((style & WS_BORDER) != 0, "border");
    } else if (IsClass(item.windowClass, ControlClass::kStatic)) {
        const std::uint32_t kind = style & SS_TYPEMASK;
        add(kind == SS_CENTER, "center");
        add(kind == SS_RIGHT, "right");
    } else {
        add(buttonKind == BS_AUTORADIOBUTTON || buttonKind == BS_AUTOCHECKBOX, "auto");
        add((style & BS_LEFTTEXT) != 0, "lefttext");
    }
    return facts;
}

// Places the dialog's client area and its controls in pixels, from dialog units and the base
// units the page measures for the template's font at the page's current scale.
void Layout(int handle, const DialogRecord& record) {
    const int units = numerello_dom_base_units(handle, record.face.data(), Length(record.face),
                                               record.pointSize, record.cx, record.cy);
    const DialogUnits base{units & 0xFFFF, units >> 16};
    numerello_dom_place(handle, 0, 0, base.ToPixelsX(record.cx), base.ToPixelsY(record.cy));
    for (std::size_t i = 0; i < record.controls.size(); ++i) {
        const auto& [x, y, cx, cy] = record.rectangles[i];
        const PixelRect pixels = base.ToPixels(x, y, cx, cy);
        numerello_dom_place(ToInt(record.controls[i]), pixels.x, pixels.y, pixels.cx, pixels.cy);
    }
}

} // namespace

// The page's size has changed: the dialog is laid out again at the page's new scale.
extern "C" EMSCRIPTEN_KEEPALIVE void numerello_web_relayout(int dialog) {
    const auto found = Dialogs().find(dialog);
    if (found != Dialogs().end())
        Layout(dialog, found->second);
}

// A command from the page: a click, or the OK and cancel commands of the keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE void numerello_web_command(int dialog, int id, int code, int from) {
    const auto found = Dialogs().find(dialog);
    if (found == Dialogs().end() || found->second.owner == nullptr)
        return;
    found->second.owner->OnBackendCommand(static_cast<UINT>(id), static_cast<UINT>(code),
                                          ToHandle(from));
}

namespace backend {

bool InitializeToolkit(const ToolkitIdentity& identity) {
    if (numerello_dom_available() == 0) {
        // One line, written whole (no format: the page's program carries no printf).
        const std::string line =
            std::string(identity.programName) + ": no web page to show the window in\n";
        std::fputs(line.c_str(), stderr);
        return false;
    }
    if (identity.language != nullptr)
        numerello_dom_set_language(identity.language);
    return true;
}

void ShutdownToolkit() {
    Dialogs().clear();
}

HWND CreateDialogWindow(CommandSink& owner, const DialogTemplate& dialog, HWND) {
    // Every class known before anything is made, so that a failure leaves nothing behind.
    for (const DialogItemTemplate& item : dialog.items)
        if (KindOf(item) == nullptr)
            return nullptr;
    const std::u16string face = DialogFace(dialog.typeface);
    const std::u16string_view caption = dialog.caption.View();
    const int handle = numerello_dom_create_dialog(
        caption.data(), Length(caption), face.data(), Length(face),
        (dialog.extendedStyle & WS_EX_CAPTIONOKBTN) != 0, IDOK, IDCANCEL);
    DialogRecord& record = Dialogs()[handle];
    record.owner = &owner;
    record.face = face;
    record.pointSize = DialogPointSize(dialog);
    record.cx = dialog.cx;
    record.cy = dialog.cy;
    const int count = static_cast<int>(dialog.items.size());
    for (std::size_t i = 0; i < dialog.items.size(); ++i) {
        const DialogItemTemplate& item = dialog.items[i];
        const std::u16string text =
            item.text.ordinal ? std::u16string() : std::u16string(Text(item.text.name).View());
        const auto [first, end] = GroupAround(dialog.items, i);
        const int control = numerello_dom_create_control(
            handle, KindOf(item), FactsOf(item).c_str(), item.id, text.data(), Length(text),
            static_cast<int>(first), static_cast<int>(end), static_cast<int>(i), count);
        record.controls.push_back(ToHandle(control));
        record.rectangles.push_back({item.x, item.y, item.cx, item.cy});
    }
    Layout(handle, record);
    return ToHandle(handle);
}

void DestroyDialogWindow(HWND dialog) {
    numerello_dom_destroy(ToInt(dialog));
    Dialogs().erase(ToInt(dialog));
}

std::vector<HWND> DialogControls(HWND dialog) {
    const auto found = Dialogs().find(ToInt(dialog));
    return found == Dialogs().end() ? std::vector<HWND>{} : found->second.controls;
}

INT_PTR RunModalLoop(HWND dialog) {
    DialogRecord& record = Dialogs()[ToInt(dialog)];
    if (record.ended)
        return record.result;
    // The program waits here, suspended, until the page wakes it with the end code.
    return numerello_dom_run_modal(ToInt(dialog));
}

void EndModalLoop(HWND dialog, INT_PTR result) {
    DialogRecord& record = Dialogs()[ToInt(dialog)];
    record.ended = true;
    record.result = result;
    numerello_dom_end_modal(ToInt(dialog), static_cast<int>(result));
}

Text GetWindowText(HWND window) {
    const int length = numerello_dom_text_length(ToInt(window));
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    numerello_dom_copy_text(ToInt(window), text.data(), length);
    return Text(text);
}

void SetWindowText(HWND window, const Text& text) {
    const std::u16string_view chars = text.View();
    numerello_dom_set_text(ToInt(window), chars.data(), Length(chars));
}

bool IsButtonChecked(HWND button) {
    return numerello_dom_is_checked(ToInt(button)) != 0;
}

void SetButtonChecked(HWND button, bool checked) {
    numerello_dom_set_checked(ToInt(button), checked ? 1 : 0);
}

void SetFocus(HWND window) {
    numerello_dom_set_focus(ToInt(window));
}

void CenterOnScreen(HWND) {
    // The page's style centres the dialog in the window, whatever its size.
}

void SetWindowIcon(HWND, HICON icon, bool) {
    // The page has one icon, the favicon, whichever of the two the window is given.
    if (icon == nullptr)
        return;
    const IconBitmap& image = Icons()[reinterpret_cast<std::uintptr_t>(icon) - 1];
    numerello_dom_set_icon(image.argb.data(), image.width, image.height);
}

void SetAccessibleName(HWND window, const Text& name) {
    numerello_dom_set_accessible(ToInt(window), 0, name.View().data(), Length(name.View()));
}

void SetAccessibleDescription(HWND window, const Text& description) {
    numerello_dom_set_accessible(ToInt(window), 1, description.View().data(),
                                 Length(description.View()));
}

void SetRadioGroupName(const std::vector<HWND>& buttons, const Text& name) {
    std::vector<int> handles;
    for (HWND button : buttons)
        handles.push_back(ToInt(button));
    numerello_dom_name_group(handles.data(), static_cast<int>(handles.size()), name.View().data(),
                             Length(name.View()));
}

HICON CreateIcon(const std::vector<IconBitmap>& images) {
    if (images.empty())
        return nullptr;
    // The favicon: the image nearest to 32 pixels.
    const IconBitmap* best = &images.front();
    for (const IconBitmap& image : images)
        if (std::abs(image.width - 32) < std::abs(best->width - 32))
            best = &image;
    Icons().push_back(*best);
    return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(Icons().size()));
}

} // namespace backend
