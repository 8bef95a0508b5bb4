// CProgress: how far a long open or save has come, told to whoever shows it; CProgressRange:
// one stretch of such a job, which the reader, the alignment and the writer report into.
#pragma once

#include <QString>
#include <QtGlobal>

class CProgress {
public:
    enum Job { OPENING, SAVING };
    // The scale of Step: a job runs from 0 to STEPS.
    static constexpr int STEPS = 1000;

    virtual ~CProgress() = default;
    // A job on the file starts; every Begin is followed by one End. Jobs may nest (a file
    // handed over while another opens): the outermost one is shown.
    virtual void Begin(Job job, const QString& strPathName) = 0;
    // nDone of STEPS; within one job each call gives at least the value of the one before.
    virtual void Step(int nDone) = 0;
    virtual void End() = 0;
};

// Reports nDone of nTotal of a stretch as the stretch's share of the job, never less than
// the stretch reported last. A range without a CProgress reports nothing.
class CProgressRange {
public:
    CProgressRange() = default;
    CProgressRange(CProgress* pProgress, int nFrom, int nTo)
        : m_pProgress(pProgress), m_nFrom(nFrom), m_nTo(nTo) {}

    CProgress* GetProgress() const { return m_pProgress; }
    // The part of this stretch from nFrom to nTo of nTotal.
    CProgressRange Part(qint64 nFrom, qint64 nTo, qint64 nTotal) const {
        return {m_pProgress, At(nFrom, nTotal), At(nTo, nTotal)};
    }
    void Report(qint64 nDone, qint64 nTotal) const {
        if (m_pProgress)
            m_pProgress->Step(At(nDone, nTotal));
    }

private:
    int At(qint64 nDone, qint64 nTotal) const {
        if (nTotal <= 0)
            return m_nTo;
        nDone = qBound<qint64>(0, nDone, nTotal);
        return m_nFrom + static_cast<int>((m_nTo - m_nFrom) * nDone / nTotal);
    }

    CProgress* m_pProgress = nullptr;
    int m_nFrom = 0;
    int m_nTo = CProgress::STEPS;
};

// Begin and End of a job around a scope; nothing without a CProgress.
class CProgressJob {
public:
    CProgressJob(CProgress* pProgress, CProgress::Job job, const QString& strPathName)
        : m_pProgress(pProgress) {
        if (m_pProgress)
            m_pProgress->Begin(job, strPathName);
    }
    ~CProgressJob() { Finish(); }
    // Ends the job now (before a message about it), once.
    void Finish() {
        if (m_pProgress)
            m_pProgress->End();
        m_pProgress = nullptr;
    }
    CProgressJob(const CProgressJob&) = delete;
    CProgressJob& operator=(const CProgressJob&) = delete;

private:
    CProgress* m_pProgress;
};
