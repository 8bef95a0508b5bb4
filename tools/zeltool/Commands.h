// The subcommands of zeltool. Each takes the arguments after its name and returns the exit
// code; messages go to stderr, results to stdout (UTF-8).
#pragma once

#include <QStringList>

int RunCheck(const QStringList& args);
int RunDump(const QStringList& args);
int RunFormat(const QStringList& args);
int RunVocab(const QStringList& args);
// Paints a song as the editor shows it into a PNG (built with the view).
int RunRender(const QStringList& args);
// A headless editing session replaying keys, pointer and commands (built with the windows).
int RunEdit(const QStringList& args);
