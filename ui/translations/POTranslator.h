#pragma once

#include <QTranslator>

#include <memory>

struct POTranslatorPrivate;

// Serves interface texts from one gettext .po file: a context, a source text, its translation and
// the fuzzy mark. The file is read once, in the constructor. A line it does not understand, and a
// keyword line whose text is malformed, are skipped with a debug message; what breaks the order of
// the entries (a keyword out of place, a continuation string before any keyword or one that does
// not decode) leaves the whole file unused, so a half-read translation never mixes with the
// source language.
class POTranslator final : public QTranslator {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(POTranslator)

public:
    explicit POTranslator(const QString &filePath, QObject *parent = nullptr);
    ~POTranslator() override;

    // A null string when the file has no entry, so Qt asks the next translator.
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr, int n = -1) const override;
    // True when the file could not be read to its end.
    bool isEmpty() const override;

private:
    std::unique_ptr<POTranslatorPrivate> d;
};
