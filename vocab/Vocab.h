// The event vocabulary: names and descriptions of event numbers, and instrument names.
#pragma once

#include "model/ZelObj.h"

#include <QString>
#include <QStringView>
#include <cstdint>

// Entry id of an event kind and number (Kernel 3000, Control 2000, System 4000 + number);
// 0 for a Null event or a note cell, which have no entry.
unsigned EventEntryId(std::uint8_t nType, std::int32_t nIndex);
// The entry text for an id ("" without an entry).
QString EntryText(unsigned nId);
// Parts of an entry text "short/long\ndescription".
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
