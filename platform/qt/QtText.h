// SPDX-License-Identifier: MIT
#pragma once

// Text and QString hold the same UTF-16 code units: each converts to the other as it is.

#include "platform/text/Text.h"

#include <QString>
#include <QStringView>

inline QString ToQString(const Text& text) {
    return QStringView(text.Data(), static_cast<qsizetype>(text.Length())).toString();
}

inline Text FromQString(const QString& text) {
    const QStringView view(text);
    return Text(std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())));
}
