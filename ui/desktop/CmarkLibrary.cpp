// The Markdown library is loaded when the first text is turned into HTML (ui/Markdown.cpp), not
// with the program: the first frame shows no Markdown. These definitions of its functions' names,
// private to this library, forward each call to the real function, found on its first call;
// without it no text
// is converted, and the log names the library.

#include "core/SharedLibrary.h"

#include <cstddef>

#pragma GCC visibility push(hidden)
// Declared without the library's export attribute, which would outrank the hidden default.
#define CMARK_STATIC_DEFINE
#include <cmark.h>

TH_LAZY_LIBRARY("libcmark.so.0.30.2")

void cmark_iter_free(cmark_iter *a0) { TH_FORWARD(cmark_iter_free); function(a0); }
cmark_node *cmark_iter_get_node(cmark_iter *a0) { TH_FORWARD(cmark_iter_get_node); return function(a0); }
cmark_iter *cmark_iter_new(cmark_node *a0) { TH_FORWARD(cmark_iter_new); return function(a0); }
cmark_event_type cmark_iter_next(cmark_iter *a0) { TH_FORWARD(cmark_iter_next); return function(a0); }
cmark_node *cmark_node_first_child(cmark_node *a0) { TH_FORWARD(cmark_node_first_child); return function(a0); }
void cmark_node_free(cmark_node *a0) { TH_FORWARD(cmark_node_free); function(a0); }
cmark_node_type cmark_node_get_type(cmark_node *a0) { TH_FORWARD(cmark_node_get_type); return function(a0); }
const char *cmark_node_get_url(cmark_node *a0) { TH_FORWARD(cmark_node_get_url); return function(a0); }
int cmark_node_insert_before(cmark_node *a0, cmark_node *a1) { TH_FORWARD(cmark_node_insert_before); return function(a0, a1); }
// The way in: without the library there is no document, which the caller turns into no text.
cmark_node *cmark_parse_document(const char *a0, size_t a1, int a2)
{
    static const auto function = findFunction(lazyLibrary(), &cmark_parse_document, "cmark_parse_document");
    return function ? function(a0, a1, a2) : nullptr;
}
char *cmark_render_html(cmark_node *a0, int a1) { TH_FORWARD(cmark_render_html); return function(a0, a1); }

#pragma GCC visibility pop
