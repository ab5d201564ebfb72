/*
 * Keeps the lines and their level from construction until the step runs. A single line is stored
 * as a list of one, so both constructors share one path.
 */
#pragma once

#include <QStringList>

#include "LaunchStep.h"

// Writes fixed lines to the launch log.
class TextPrint final : public LaunchStep {
    Q_OBJECT

public:
    TextPrint(LaunchTask *parent, const QStringList &lines, MessageLevel level);
    TextPrint(LaunchTask *parent, const QString &line, MessageLevel level);

    QStringList lines() const { return m_lines; }
    bool canAbort() const override { return true; }

public slots:
    bool abort() override;

protected:
    void executeTask() override;

private:
    QStringList m_lines;
    MessageLevel m_level;
};
