// SPDX-License-Identifier: MIT
// The main dialog through its real window: keyboard and mouse events on the controls that the
// framework created from the embedded template.

#include "DialogHarness.h"
#include "platform/framework/ModuleState.h"
#include "ui/NumerelloDlg.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QScreen>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the main dialog with real key and mouse events inside its modal loop, then checks texts,
// focus, radio states and the dialog's exchanged members. Nearly every test builds a fresh
// CNumerelloDlg and passes its steps to RunDialog, which runs them once the window is visible and
// ends a dialog they left open with -2. The steps find controls by id, so the lookups stand inside
// the lambda, where the window is known to be open. A failed ASSERT leaves only that lambda: the
// harness still closes the dialog, and checks placed after RunDialog still run.
QString Output(CNumerelloDlg& dialog) {
    return Control<QLineEdit>(dialog, IDC_OUTPUT)->text();
}

// The engine's tables hold the conversions; here each route through the controls: every radio
// button yields its index, "Converti" runs one request on what the controls hold, and the three
// sentinels reach the output box.
TEST(Dialog, EachRadioButtonYieldsItsIndex) {
    // The two groups number their bases differently: index 0 is Dec in the source group but Bin in
    // the target group, and only Hex is 1 in both. An index means nothing without its group.
    const struct {
        int id;
        bool source;
        std::int32_t index;
    } buttons[] = {
        {IDC_FROM_DEC, true, 0}, {IDC_FROM_HEX, true, 1}, {IDC_FROM_BIN, true, 2},
        {IDC_FROM_OCT, true, 3}, {IDC_TO_BIN, false, 0},  {IDC_TO_HEX, false, 1},
        {IDC_TO_OCT, false, 2},  {IDC_TO_DEC, false, 3},
    };
    // A fresh dialog for each button leaves the other group unchosen, so its index has to come
    // back as -1. A reused dialog would still hold the earlier choice.
    for (const auto& b : buttons) {
        SCOPED_TRACE("button " + std::to_string(b.id));
        CNumerelloDlg dialog;
        RunDialog(dialog, [&](DialogWindow&) {
            ClickFarEdge(Control(dialog, b.id));
            // The indices are read only after this press: a click on a radio button changes the
            // control, and the members follow when the dialog reads its controls.
            QTest::mouseClick(Control(dialog, IDC_CONVERTI), Qt::LeftButton);
            EXPECT_EQ(b.source ? dialog.m_nFromBase : dialog.m_nToBase, b.index);
            EXPECT_EQ(b.source ? dialog.m_nToBase : dialog.m_nFromBase, -1);
        });
    }
}

TEST(Dialog, ConvertiRunsOneRequestOnWhatTheControlsHold) {
    // 10.625 is 8 + 2 and 0.5 + 0.125, hence 1010.101. FF.8 is 255 and 8/16, written with six
    // decimals. G is no hexadecimal digit, so 12G gives the error text. A missing source gives
    // 0000 and a missing target gives Base !!!.
    const struct {
        const char* input;
        int from; // control id, or 0 for no button
        int to;
        const char* output;
    } routes[] = {
        {"10.625", IDC_FROM_DEC, IDC_TO_BIN, "1010.101"},
        {"FF.8", IDC_FROM_HEX, IDC_TO_DEC, "255.500000"},
        {"12G", IDC_FROM_HEX, IDC_TO_OCT, "Errore"},
        {"42", 0, IDC_TO_DEC, "0000"},
        {"42", IDC_FROM_OCT, 0, "Base !!!"},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(std::string(r.input) + " -> " + r.output);
        CNumerelloDlg dialog;
        RunDialog(dialog, [&](DialogWindow&) {
            QTest::keyClicks(Control(dialog, IDC_INPUT), r.input);
            // An id of 0 skips the click, so that group keeps no selection and its index stays -1.
            if (r.from != 0)
                ClickFarEdge(Control(dialog, r.from));
            if (r.to != 0)
                ClickFarEdge(Control(dialog, r.to));
            QTest::mouseClick(Control(dialog, IDC_CONVERTI), Qt::LeftButton);
            EXPECT_EQ(Output(dialog).toStdString(), r.output);
        });
    }
}

// A result wider than the box shows its start (the integer digits), whatever was shown before:
// the cursor goes to the start of each new text.
TEST(Dialog, ALongResultShowsItsStart) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow&) {
        // The pointer stays valid through the steps, as the control lives as long as the open
        // window. Both presses below are checked on the same box.
        auto* output = Control<QLineEdit>(dialog, IDC_OUTPUT);
        // Thirty integer digits take 97 binary ones, far more than the box can show.
        QTest::keyClicks(Control(dialog, IDC_INPUT), "123456789012345678901234567890.1");
        ClickFarEdge(Control(dialog, IDC_FROM_DEC));
        ClickFarEdge(Control(dialog, IDC_TO_BIN));
        QTest::mouseClick(Control(dialog, IDC_CONVERTI), Qt::LeftButton);
        // The two cursor checks prove something only when the text overflows. In a text that fits,
        // the start would be visible wherever the cursor stood.
        ASSERT_GT(output->fontMetrics().horizontalAdvance(output->text()), output->width());
        EXPECT_EQ(output->cursorPosition(), 0);
        // The cursor moves to the end so that the second press has something to undo. Without
        // this, the 0 left by the first press would satisfy the last check.
        output->setCursorPosition(static_cast<int>(output->text().size()));
        QTest::mouseClick(Control(dialog, IDC_CONVERTI), Qt::LeftButton);
        EXPECT_EQ(output->cursorPosition(), 0);
    });
}

TEST(Dialog, ConversionLeavesInputAndChoicesAsTheyWere) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow&) {
        // Lower-case digits show whether the input is rewritten: ff.8 must not turn into FF.8. The
        // value is 255.5, in octal 3*64 + 7*8 + 7 and 4/8, so 377.4.
        QTest::keyClicks(Control(dialog, IDC_INPUT), "ff.8");
        ClickFarEdge(Control(dialog, IDC_FROM_HEX));
        ClickFarEdge(Control(dialog, IDC_TO_OCT));
        // The second press converts what the first one left in the controls. A choice or text
        // disturbed by the first press would show here as a different result.
        for (int press = 0; press < 2; ++press) {
            QTest::mouseClick(Control(dialog, IDC_CONVERTI), Qt::LeftButton);
            EXPECT_EQ(Output(dialog), "377.4");
            EXPECT_EQ(Control<QLineEdit>(dialog, IDC_INPUT)->text(), "ff.8");
            EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_FROM_HEX)->isChecked());
            EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_TO_OCT)->isChecked());
            EXPECT_EQ(dialog.m_nFromBase, 1);
            EXPECT_EQ(dialog.m_nToBase, 2);
        }
    });
}

TEST(Dialog, InitialState) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow& window) {
        EXPECT_EQ(window.windowTitle(), "Numerello");
        EXPECT_TRUE(Control<QLineEdit>(dialog, IDC_INPUT)->text().isEmpty());
        EXPECT_TRUE(Output(dialog).isEmpty());
        // The eight buttons are checked before Converti is pressed, so this is the state the
        // dialog opens with and not one an exchange has written.
        for (int id : {IDC_TO_BIN, IDC_TO_HEX, IDC_TO_OCT, IDC_TO_DEC, IDC_FROM_DEC, IDC_FROM_HEX,
                       IDC_FROM_BIN, IDC_FROM_OCT})
            EXPECT_FALSE(Control<QRadioButton>(dialog, id)->isChecked()) << id;
        // Typing can start at once, and the tab order test counts its steps from this box.
        EXPECT_EQ(window.focusWidget(), Control(dialog, IDC_INPUT));
        EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint); // the caption's OK button
        EXPECT_FALSE(window.windowIcon().isNull());
        // Pressing "Converti" at once: both indices are -1.
        QTest::mouseClick(Control(dialog, IDC_CONVERTI), Qt::LeftButton);
        EXPECT_EQ(dialog.m_nFromBase, -1);
        EXPECT_EQ(dialog.m_nToBase, -1);
        // With both bases missing the target's message wins. A missing source alone gives 0000.
        EXPECT_EQ(Output(dialog), "Base !!!");
    });
}

TEST(Dialog, StandsCentredOnTheScreen) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow& window) {
        const QPoint centre = window.screen()->availableGeometry().center();
        const QPoint mine = window.frameGeometry().center();
        // The slack of 2 covers one pixel of rounding on each axis, since QRect::center() works in
        // whole pixels and an even width or height has no middle pixel.
        EXPECT_LE((centre - mine).manhattanLength(), 2) << mine.x() << "," << mine.y();
    });
}

// DejaVu Sans 8 pt at 96 dpi has dialog base units of 7 x 13 pixels, so the 136 x 166 units of
// the template make a client area of 238 x 270 pixels; every control stands at its template
// rectangle in those units (a horizontal unit is a quarter of 7, a vertical one an eighth of 13,
// rounded half away from zero).
TEST(Dialog, ControlsStandAtTheirDialogUnitsScaledByTheFont) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow& window) {
        EXPECT_EQ(window.Units().baseX, 7);
        EXPECT_EQ(window.Units().baseY, 13);
        EXPECT_EQ(window.size(), QSize(238, 270));
        // Adding half the divisor before the integer division rounds to the nearest pixel, for
        // units of zero or more. The width 136 gives (952 + 2) / 4 = 238; the height 166 gives
        // (2158 + 4) / 8 = 270, where plain division would give 269.
        const auto x = [](int units) { return (units * 7 + 2) / 4; };
        const auto y = [](int units) { return (units * 13 + 4) / 8; };
        // The loop follows the dialog's own count, so a lost control would go unnoticed without
        // this fixed number.
        ASSERT_EQ(dialog.ControlCount(), 14U);
        for (std::size_t i = 0; i < dialog.ControlCount(); ++i) {
            const DialogItemTemplate& t = dialog.ControlTemplate(i);
            // Position and size are converted separately, each with its own rounding. Converting
            // the right edge and subtracting the left could differ by a pixel.
            EXPECT_EQ(FromHandle(dialog.ControlHandle(i))->geometry(),
                      QRect(x(t.x), y(t.y), x(t.cx), y(t.cy)))
                << "control " << i + 1;
        }
    });
}

TEST(Dialog, TabWalksTheTabStopsInTemplateOrder) {
    // IDC_TO_BIN and IDC_FROM_DEC, the first button of each group, are not in the list: Tab has to
    // pass over them. The arrow keys reach them, as the next test shows.
    const std::vector<int> order = {IDC_INPUT,  IDC_OUTPUT,   IDC_CONVERTI, IDC_TO_HEX,  IDC_TO_OCT,
                                    IDC_TO_DEC, IDC_FROM_HEX, IDC_FROM_BIN, IDC_FROM_OCT};
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow& window) {
        // The focus starts on order[0], so the first Tab must land on order[1]. The ninth takes 9
        // % 9 = 0 and checks the wrap from the last stop back to the input box.
        for (std::size_t i = 1; i <= order.size(); ++i) {
            // The key goes to whichever widget has the focus at that moment, so one wrong landing
            // also shifts the steps after it.
            Key(window.focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(window.focusWidget(), Control(dialog, order[i % order.size()]))
                << "tab " << i;
        }
        // The first step back wraps from the input box to index 8, and the last returns to index
        // 0. The decrement sits in the condition because the index is unsigned and a test for i >=
        // 0 would never end the loop.
        for (std::size_t i = order.size(); i-- > 0;) {
            // Shift+Tab arrives in Qt as Key_Backtab with the Shift modifier, not as Key_Tab.
            Key(window.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(window.focusWidget(), Control(dialog, order[i])) << "back tab to " << i;
        }
        // Tabbing checks nothing.
        for (int id : {IDC_TO_HEX, IDC_FROM_HEX})
            EXPECT_FALSE(Control<QRadioButton>(dialog, id)->isChecked());
    });
}

TEST(Dialog, ArrowKeysMoveWithinARadioGroupAndCheck) {
    // Down and Right go forward, Up and Left go back. Both groups wrap at their ends: Down from
    // the last target button lands on the first, and Left from the first source button lands on
    // the last.
    const struct {
        int start;
        Qt::Key key;
        int lands;
    } moves[] = {
        {IDC_TO_HEX, Qt::Key_Down, IDC_TO_OCT},
        {IDC_TO_OCT, Qt::Key_Right, IDC_TO_DEC},
        {IDC_TO_DEC, Qt::Key_Down, IDC_TO_BIN},
        {IDC_TO_BIN, Qt::Key_Up, IDC_TO_DEC},
        {IDC_FROM_HEX, Qt::Key_Up, IDC_FROM_DEC},
        {IDC_FROM_DEC, Qt::Key_Left, IDC_FROM_OCT},
        // The group box that follows the source buttons takes no focus.
        {IDC_FROM_OCT, Qt::Key_Down, IDC_FROM_DEC},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(std::to_string(m.start) + " -> " + std::to_string(m.lands));
        CNumerelloDlg dialog;
        RunDialog(dialog, [&](DialogWindow& window) {
            // The start button gets the focus without being checked. The loop below therefore
            // expects it unchecked along with the other buttons, and only the landing button
            // checked.
            Control(dialog, m.start)->setFocus();
            Key(Control(dialog, m.start), m.key);
            EXPECT_EQ(window.focusWidget(), Control(dialog, m.lands));
            EXPECT_TRUE(Control<QRadioButton>(dialog, m.lands)->isChecked());
            for (int id : {IDC_TO_BIN, IDC_TO_HEX, IDC_TO_OCT, IDC_TO_DEC, IDC_FROM_DEC,
                           IDC_FROM_HEX, IDC_FROM_BIN, IDC_FROM_OCT})
                if (id != m.lands) {
                    // The loop runs over both groups, so an arrow that checked a button in the
                    // other group would fail here too.
                    EXPECT_FALSE(Control<QRadioButton>(dialog, id)->isChecked()) << id;
                }
        });
    }
}

TEST(Dialog, TheKeyboardSelectsTheTextOfTheEditBoxItEnters) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow& window) {
        auto* input = Control<QLineEdit>(dialog, IDC_INPUT);
        auto* output = Control<QLineEdit>(dialog, IDC_OUTPUT);
        // The text is set from code while the box is left alone, so a selection found later can
        // only come from the way the focus arrived.
        input->setText("12");
        output->setText("1100.0");
        // An arrow from "Converti" lands in the input box (the three share a group) with its text
        // selected, so typing replaces it.
        Control(dialog, IDC_CONVERTI)->setFocus();
        Key(Control(dialog, IDC_CONVERTI), Qt::Key_Down);
        ASSERT_EQ(window.focusWidget(), input);
        EXPECT_EQ(input->selectedText(), "12");
        // If the text were not selected, the 7 would be added to the 12 instead of replacing it.
        QTest::keyClicks(input, "7");
        EXPECT_EQ(input->text(), "7");
        // Tab into the output box selects its text too.
        Key(input, Qt::Key_Tab);
        // Being read-only does not exempt the output box: its selected text is ready to be copied.
        ASSERT_EQ(window.focusWidget(), output);
        EXPECT_EQ(output->selectedText(), "1100.0");
    });
}

TEST(Dialog, TheEditBoxesContextMenuSpeaksItalian) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow&) {
        auto* input = Control<QLineEdit>(dialog, IDC_INPUT);
        input->setText("12");
        // createStandardContextMenu() hands the menu to its caller, so the unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(input->createStandardContextMenu());
        QStringList texts;
        // Separators carry no text and are left out. An action's text may hold its shortcut after
        // a tab, and only the part before the tab is compared. The ampersands that mark the access
        // keys stay in.
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0);
        EXPECT_EQ(texts, QStringList({"Ann&ulla", "&Rifai", "&Taglia", "&Copia", "&Incolla",
                                      "Elimina", "Seleziona tutto"}))
            << texts.join(" | ").toStdString();
    });
}

TEST(Dialog, TheTwoRadioGroupsAreIndependent) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow&) {
        ClickFarEdge(Control(dialog, IDC_TO_DEC));
        ClickFarEdge(Control(dialog, IDC_FROM_OCT));
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_TO_DEC)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_FROM_OCT)->isChecked());
        // Hex replaces Dec within the target group, while Oct in the source group has to survive.
        ClickFarEdge(Control(dialog, IDC_TO_HEX));
        EXPECT_FALSE(Control<QRadioButton>(dialog, IDC_TO_DEC)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_FROM_OCT)->isChecked());
        // A checked auto radio button stays checked when clicked again.
        ClickFarEdge(Control(dialog, IDC_TO_HEX));
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_TO_HEX)->isChecked());
        // Oct, the source group's fourth radio button, is 3.
        dialog.UpdateData(TRUE);
        // No conversion runs in this test: UpdateData(TRUE) alone copies the checked buttons into
        // the members.
        EXPECT_EQ(dialog.m_nFromBase, 3);
        EXPECT_EQ(dialog.m_nToBase, 1);
    });
}

TEST(Dialog, LoadExchangeOutsideZeroToThreeClearsTheGroup) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow&) {
        // Both groups start with a checked button, so that the first load below has something to
        // clear. Index 3 is Oct among the source buttons and 0 is Bin among the target buttons.
        dialog.m_nFromBase = 3;
        dialog.m_nToBase = 0;
        dialog.UpdateData(FALSE);
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_FROM_OCT)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_TO_BIN)->isChecked());
        // -1 is the value for no choice, and 4 is the first one past the group. The source buttons
        // follow the target buttons, so a target index counted past its group would reach Dec at 4
        // and Oct at 7.
        for (std::int32_t value : {-1, 4, 7}) {
            dialog.m_nFromBase = value;
            dialog.m_nToBase = value;
            dialog.UpdateData(FALSE);
            for (int id : {IDC_TO_BIN, IDC_TO_HEX, IDC_TO_OCT, IDC_TO_DEC, IDC_FROM_DEC,
                           IDC_FROM_HEX, IDC_FROM_BIN, IDC_FROM_OCT})
                EXPECT_FALSE(Control<QRadioButton>(dialog, id)->isChecked()) << value << " " << id;
        }
    });
}

TEST(Dialog, OutputBoxTakesTheFocusButCannotBeEdited) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow& window) {
        auto* output = Control<QLineEdit>(dialog, IDC_OUTPUT);
        Key(window.focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(window.focusWidget(), output);
        QTest::keyClicks(output, "123");
        // The clipboard belongs to the whole application, so the test fills it itself and does not
        // rely on what an earlier one left there.
        QGuiApplication::clipboard()->setText("456");
        Key(output, Qt::Key_V, Qt::ControlModifier);
        // One check covers both ways in, the typed digits and the paste.
        EXPECT_TRUE(output->text().isEmpty());
        EXPECT_TRUE(output->isReadOnly());
    });
}

TEST(Dialog, EnterEndsTheDialogWithoutAConversionAndEscapeCancels) {
    // None of the three is a push button. On a focused push button Enter presses that button
    // instead, as the next test shows.
    for (int focus : {IDC_INPUT, IDC_OUTPUT, IDC_TO_HEX}) {
        CNumerelloDlg dialog;
        const INT_PTR result = RunDialog(dialog, [&](DialogWindow&) {
            QTest::keyClicks(Control(dialog, IDC_INPUT), "5");
            ClickFarEdge(Control(dialog, IDC_FROM_DEC));
            ClickFarEdge(Control(dialog, IDC_TO_BIN));
            Control(dialog, focus)->setFocus();
            Key(Control(dialog, focus), Qt::Key_Return);
        });
        EXPECT_EQ(result, IDOK) << focus;
        // Input and both bases were complete, so a conversion would have left a result here. The
        // member can still be read after the window is gone because the dialog object outlives
        // DoModal().
        EXPECT_TRUE(dialog.m_strOutput.IsEmpty());
        EXPECT_TRUE(dialog.m_strDecimal.IsEmpty()); // no read ran
    }
    CNumerelloDlg cancelled;
    EXPECT_EQ(RunDialog(cancelled,
                        [&](DialogWindow& window) { Key(window.focusWidget(), Qt::Key_Escape); }),
              IDCANCEL);
    CNumerelloDlg closed;
    // Closing the window counts as OK and not as cancel, unlike Escape: the caption's button is
    // the dialog's OK.
    EXPECT_EQ(RunDialog(closed, [&](DialogWindow& window) { window.close(); }), IDOK);
}

TEST(Dialog, EnterAndSpaceOnTheFocusedButtonPressIt) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        CNumerelloDlg dialog;
        const INT_PTR result = RunDialog(dialog, [&](DialogWindow& window) {
            QTest::keyClicks(Control(dialog, IDC_INPUT), "255");
            ClickFarEdge(Control(dialog, IDC_FROM_DEC));
            ClickFarEdge(Control(dialog, IDC_TO_HEX));
            Control(dialog, IDC_CONVERTI)->setFocus();
            Key(Control(dialog, IDC_CONVERTI), key);
            // 255 is 15*16 + 15, hence FF, and a whole number still shows one fractional digit.
            EXPECT_EQ(Output(dialog), "FF.0");
            EXPECT_TRUE(window.isVisible()); // pressing the button does not end the dialog
        });
        // The -2 comes only from the harness, so it proves that neither key ended the dialog.
        EXPECT_EQ(result, -2) << "ended by the harness";
    }
}

TEST(Dialog, PasteKeepsTheFirstLine) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow&) {
        auto* input = Control<QLineEdit>(dialog, IDC_INPUT);
        // The paste stops at the first line break, so the lines after it are dropped and not
        // joined to the 12.
        QGuiApplication::clipboard()->setText("12\n34\r\n56");
        Key(input, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(input->text(), "12");
        // A text that begins with a line break has an empty first line. Pasting it adds nothing
        // and leaves the 12 as it was; Shift+Insert covers the second paste shortcut.
        QGuiApplication::clipboard()->setText("\r\n78");
        Key(input, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(input->text(), "12");
    });
}

TEST(Dialog, AHundredThousandPastedCharactersConvert) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow&) {
        auto* input = Control<QLineEdit>(dialog, IDC_INPUT);
        // Two characters and 99998 sevens make exactly 100000.
        QGuiApplication::clipboard()->setText("0." + QString(99998, u'7'));
        Key(input, Qt::Key_V, Qt::ControlModifier);
        // The box may cut the paste at its own limit, so the test asks only for 32767 characters
        // or more. The result below is the same for either length.
        EXPECT_GE(input->text().size(), 32767);
        ClickFarEdge(Control(dialog, IDC_FROM_OCT));
        ClickFarEdge(Control(dialog, IDC_TO_DEC));
        QTest::mouseClick(Control(dialog, IDC_CONVERTI), Qt::LeftButton);
        // In octal 0.777... with n digits is 1 - 8^-n. With tens of thousands of digits the
        // difference vanishes at six decimals and the value rounds up to 1.
        EXPECT_EQ(Output(dialog), "1.000000");
        // The length is compared with what the box holds and not with 100000, so it shows that the
        // exchange itself cuts nothing.
        EXPECT_EQ(dialog.m_strInput.Length(), static_cast<std::size_t>(input->text().size()));
    });
}

// What a screen reader announces for each control: the edit boxes by the names the dialog gives
// them, the buttons and texts by their own text; the empty static is not announced.
TEST(Dialog, EveryControlHasItsAccessibleNameAndRole) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow&) {
        // The rows stand in the order of the controls and are matched by position. Dec appears
        // twice in a row because it ends the target group and begins the source group.
        const struct {
            QAccessible::Role role;
            const char* name;
        } expected[] = {
            {QAccessible::EditableText, "Numero da convertire"},
            {QAccessible::EditableText, "Risultato"},
            {QAccessible::Button, "Converti"},
            {QAccessible::RadioButton, "Bin"},
            {QAccessible::RadioButton, "Hex"},
            {QAccessible::RadioButton, "Oct"},
            {QAccessible::RadioButton, "Dec"},
            {QAccessible::RadioButton, "Dec"},
            {QAccessible::RadioButton, "Hex"},
            {QAccessible::RadioButton, "Bin"},
            {QAccessible::RadioButton, "Oct"},
            {QAccessible::Grouping, "Numerello Bin - Dec - Hex - Oct"},
            {QAccessible::StaticText, ""},
            {QAccessible::StaticText, "Contatti: numerello@example.org"},
        };
        // This must come before the loop, which indexes the table by control: a surplus control
        // would read past its end.
        ASSERT_EQ(dialog.ControlCount(), std::size(expected));
        for (std::size_t i = 0; i < dialog.ControlCount(); ++i) {
            SCOPED_TRACE("control " + std::to_string(i + 1));
            QAccessibleInterface* a =
                QAccessible::queryAccessibleInterface(FromHandle(dialog.ControlHandle(i)));
            // The ASSERT leaves the steps before the null pointer could be used below.
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->text(QAccessible::Name), QString(expected[i].name));
            EXPECT_EQ(a->role(), expected[i].role);
        }
    });
}

TEST(Dialog, ConvertiCommandReachesTheHandlerThroughTheMessageMap) {
    CNumerelloDlg dialog;
    const INT_PTR result = RunDialog(dialog, [&](DialogWindow&) {
        Control<QLineEdit>(dialog, IDC_INPUT)->setText("7");
        ClickFarEdge(Control(dialog, IDC_FROM_OCT));
        ClickFarEdge(Control(dialog, IDC_TO_BIN));
        // Another notification code from the same button runs nothing.
        dialog.SendMessage(WM_COMMAND, MakeWParam(IDC_CONVERTI, 5));
        // The input and both bases are already set, so an empty output means the handler did not
        // run, not that it lacked something to convert.
        EXPECT_TRUE(Output(dialog).isEmpty());
        dialog.SendMessage(WM_COMMAND, MakeWParam(IDC_CONVERTI, BN_CLICKED));
        EXPECT_EQ(Output(dialog), "111.0");
        // IDOK has no entry in the dialog's own map: the base map ends the dialog.
        dialog.SendMessage(WM_COMMAND, MakeWParam(IDOK, BN_CLICKED));
    });
    // IDOK shows that the message itself ended the dialog. Had it stayed open, the harness would
    // have ended it with -2.
    EXPECT_EQ(result, IDOK);
}

} // namespace
