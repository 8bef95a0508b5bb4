// The event vocabulary: names and descriptions of event numbers, and instrument names.
#pragma once

#include "model/ZelObj.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

// Entry id of an event kind and number (Kernel 3000, Control 2000, System 4000 + number);
// 0, which has no entry, for a Null event, a note cell and a number outside its kind's range
// (so that Control 1000 cannot borrow the entry of Kernel 0).
unsigned EventEntryId(std::uint8_t nType, std::int32_t nIndex);
// The entry text for an id ("" without an entry).
QString EntryText(unsigned nId);
// Parts of an entry text "short/long\ndescription". Only the first "/" and the first line
// feed separate; later ones are ordinary text.
QString ShortName(QStringView entry);
QString LongName(QStringView entry);
QString Description(QStringView entry);
// Instrument name of a program number ("" outside 0-128).
QString InstrumentName(std::int32_t nProgram);
// A list item "%3d:%s".
QString ListItem(std::int32_t nNumber, QStringView text);
// The kind names as the event dialog lists them: "Null", "Kernel", "Control", "System".
QString KindName(std::uint8_t nType);
// The highest number of a kind (63 Kernel, 127 Control and System); -1 for Null.
int LastNumberOf(std::uint8_t nType);

// The two lines of an event box in the view.
struct EventLabel {
    QString strName;  // the short name of the event's entry
    QString strValue; // the value text; for Kernel 3 (Program) the instrument of the value
};
// The label of an event; both lines empty for a Null event and a note cell. A number
// without an entry is named like the unnamed ones ("Ker100", "Ctrl-1"), and a program value
// without an instrument shows the value text itself, so that no box of a real event is blank.
EventLabel EventLabelOf(std::uint8_t nType, std::int32_t nIndex, QStringView strValue);
EventLabel EventLabelOf(const CZelObj& obj);
// The box text "name\r\nvalue"; "" for a Null event and a note cell. With nMaxValueChars
// (not negative) the value text stops after that many characters: a box shows only the
// start of a long value, and laying out all of it would cost its whole length.
QString EventBoxText(const CZelObj& obj, qsizetype nMaxValueChars = -1);

// The event dialog's number list of a kind: "%3d:%s" with each number and its long name,
// numbers 0 to LastNumberOf; empty for Null.
QStringList NumberListItems(std::uint8_t nType);
// The event dialog's value list of the Program event: programs 0-127 with their instrument
// names ("Drum Set", 128, is reached only by typing it).
QStringList ProgramListItems();
// The description of an event's entry; "" for Null and a number without an entry.
QString EventDescription(std::uint8_t nType, std::int32_t nIndex);

// What an event is, in the event dialog's texts, one part a line: the token text, the short and
// the long name, the kind and number, the value text (with a program's instrument) and the
// description; parts without text are left out. Empty for a note cell.
QStringList EventInfoLines(const CZelObj& obj);
// The same parts on one line (the status bar's message).
QString EventInfoLine(const CZelObj& obj);
// What a screen reader says for a token: a note cell's character, or an event's token text,
// long name and value ("[%3:0] Program Acoustic Grand Piano").
QString SpokenToken(const CZelObj& obj);
