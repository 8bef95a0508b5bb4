// Runs the zeltool program under test and collects what it gives back.
#pragma once

#include <QByteArray>
#include <QStringList>

struct ZeltoolResult {
    int code = -1; // the exit code; -2 when it crashed
    QByteArray out;
    QByteArray err;
};

// zeltool with args, input on its standard input; a run that does not end within nTimeoutMs
// is killed and fails the test.
ZeltoolResult RunZeltool(const QStringList& args, const QByteArray& input = QByteArray(),
                         int nTimeoutMs = 120000);
