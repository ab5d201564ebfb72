#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Lenient reader of a small style-sheet-like text: `selector { name: value; }` blocks become
// keys "selector.name". Whatever does not match is skipped; no errors are reported.
class QDCSS {
public:
    explicit QDCSS(const QString &style);

    // The last value recorded for "selector.name"; absent when the key was never seen.
    std::optional<QString> get(const QString &key) const;

private:
    QMap<QString, QStringList> m_style;
};
