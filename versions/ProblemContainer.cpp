/*
 * Records problems and raises the overall severity when a worse one arrives.
 */
#include "ProblemContainer.h"

void ProblemContainer::addProblem(ProblemSeverity severity, const QString &description)
{
    if (static_cast<int>(severity) > static_cast<int>(m_severity))
        m_severity = severity;
    m_problems.append({ severity, description });
}
