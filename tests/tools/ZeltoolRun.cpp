// Running zeltool from the tests.
#include "tests/tools/ZeltoolRun.h"

#include <QProcess>
#include <gtest/gtest.h>

ZeltoolResult RunZeltool(const QStringList& args, const QByteArray& input, int nTimeoutMs) {
    QProcess p;
    p.start(QStringLiteral(ZELTOOL_PATH), args);
    if (!input.isEmpty())
        p.write(input);
    // Ends standard input even when nothing was written, so a child that reads to the end does not
    // wait for more.
    p.closeWriteChannel();
    ZeltoolResult r;
    // Also false when the program could not start; the caller then gets code -1 and empty output.
    if (!p.waitForFinished(nTimeoutMs)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "zeltool did not finish: " << args.join(u' ').toStdString();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
