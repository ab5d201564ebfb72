#pragma once

#include <QString>

// Renders Markdown from outside (project descriptions, changelogs) to HTML for text views.
// Raw HTML in the source is not passed through, and only http and https links survive; the
// text of any other link stays as plain text.
QString markdownToHTML(const QString &markdown);
