#pragma once

#include "ProblemProvider.h"

// Keeps every problem in the order added and the worst severity seen; nothing is ever removed.
class ProblemContainer : public ProblemProvider {
public:
    ~ProblemContainer() override = default;
    QList<ProblemEntry> getProblems() const override { return m_problems; }
    ProblemSeverity getProblemSeverity() const override { return m_severity; }
    virtual void addProblem(ProblemSeverity severity, const QString &description);

private:
    QList<ProblemEntry> m_problems;
    ProblemSeverity m_severity = ProblemSeverity::None;
};
