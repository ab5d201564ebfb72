#pragma once

#include <QList>
#include <QString>

// How bad a problem found while reading version data is; a higher value is worse.
enum class ProblemSeverity { None = 0, Warning = 1, Error = 2 };

struct ProblemEntry {
    ProblemSeverity severity = ProblemSeverity::None;
    QString description;  // already translated
};

// Something that gathers problems: version files, components, the launch profile.
class ProblemProvider {
public:
    virtual ~ProblemProvider() = default;
    virtual QList<ProblemEntry> getProblems() const = 0;
    virtual ProblemSeverity getProblemSeverity() const = 0;
};
