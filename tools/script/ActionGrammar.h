// The actions of zeltool edit as one table, the one source of their grammar: the names the
// reader knows, how each is written (the README's table of actions shows the same forms), an
// example of each, and the text that --help prints. Tests hold the README, --help and the
// reader to it.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

struct CActionForms {
    // How the actions of this row are written, separated by spaces ("press:X,Y move:X,Y").
    const char16_t* m_pForms;
    // --help's text beside them, lines separated by "\n".
    const char16_t* m_pHelp;
    // One example of each form, separated by spaces; each is an action the reader takes.
    const char16_t* m_pExamples;
};

// The rows, in --help's order.
std::span<const CActionForms> EditActionForms();

// Whether NAME (the text before the colon of an action) names an action.
bool IsEditActionName(QStringView name);

// The actions' part of zeltool --help: a title line, one entry a row, a blank line.
QString EditActionsHelp();

// The forms and the examples of a row, one a string.
QStringList FormsOf(const CActionForms& row);
QStringList ExamplesOf(const CActionForms& row);
// The name of an action as written: the text before its first colon.
QString ActionName(QStringView strAction);
