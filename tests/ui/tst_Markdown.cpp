/*
 * Checks the HTML that markdownToHTML() makes from Markdown, above all which links and images
 * survive. Each row of render() gives a source text, fragments that must occur in the result and
 * fragments that must not, so a row fixes only the details it names. Web addresses stay live,
 * while other schemes, relative paths and raw HTML must leave no active markup. unicode() compares
 * whole results instead.
 */
#include <QTest>

#include "ui/Markdown.h"

class MarkdownTest : public QObject {
    Q_OBJECT

private slots:
    void render_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The line break inside the paragraph must become a space, not a <br> tag.
        QTest::newRow("emphasis and soft break")
            << "Some *words*\nacross lines" << QStringList{"<em>words</em>", "Some <em>words</em> across lines"} << QStringList{"<br"};
        QTest::newRow("https link kept") << "[site](https://example.invalid/page)"
                                         << QStringList{"<a href=\"https://example.invalid/page\">site</a>"} << QStringList();
        // The fragment stops after the alt text, leaving open how the tag is closed.
        QTest::newRow("http image kept") << "![logo](http://example.invalid/logo.png)"
                                         << QStringList{"<img src=\"http://example.invalid/logo.png\" alt=\"logo\""} << QStringList();
        // Dropping a link removes the tag and its address but keeps the label, so the reader still
        // sees "click".
        QTest::newRow("javascript link dropped") << "[click](javascript:alert(1))" << QStringList{"click"} << QStringList{"<a", "javascript"};
        QTest::newRow("file link dropped") << "[secret](file:///etc/passwd)" << QStringList{"secret"} << QStringList{"<a", "file:"};
        QTest::newRow("mailto dropped") << "[mail](mailto:someone@example.invalid)" << QStringList{"mail"} << QStringList{"href"};
        QTest::newRow("relative link dropped") << "[up](../../settings)" << QStringList{"up"} << QStringList{"href"};
        // Nothing is required to be present, so the row does not settle whether the alt text "x"
        // is kept.
        QTest::newRow("data image dropped") << "![x](data:image/png;base64,AAAA)" << QStringList() << QStringList{"<img", "data:"};
        QTest::newRow("raw html block") << "<script>alert(1)</script>\n\ntext" << QStringList{"text"} << QStringList{"<script"};
        QTest::newRow("inline html") << "a <img src=x onerror=alert(1)> b" << QStringList{"a ", " b"} << QStringList{"onerror", "<img"};
        // Markdown does not allow a link inside a link, so the inner one takes precedence. The row
        // asks only that its label stays and its address goes, not what becomes of the outer
        // address.
        QTest::newRow("bad link inside good") << "[see [inner](javascript:x) here](https://example.invalid/)"
                                              << QStringList{"inner"} << QStringList{"javascript"};
        // An autolink's label is its own address, so the address stays as text and only the href
        // must be missing.
        QTest::newRow("autolink to ftp") << "<ftp://example.invalid/file>" << QStringList{"ftp://example.invalid/file"} << QStringList{"href"};
    }
    void render()
    {
        QFETCH(QString, markdown);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const QString html = markdownToHTML(markdown);
        // The first failing fragment ends the row, and the whole HTML is printed as the message.
        for (const QString &text : present)
            QVERIFY2(html.contains(text), qPrintable(html));
        for (const QString &text : absent)
            QVERIFY2(!html.contains(text), qPrintable(html));
    }

    void unicode()
    {
        // An exact comparison: non-ASCII letters come out as they are, not as entities, and the
        // block ends with a newline.
        QCOMPARE(markdownToHTML(QStringLiteral("# Привет")), QStringLiteral("<h1>Привет</h1>\n"));
        QCOMPARE(markdownToHTML(QString()), QString());
    }
};

// Rendering works on strings alone, so a core application without a display is enough.
QTEST_GUILESS_MAIN(MarkdownTest)
#include "tst_Markdown.moc"
