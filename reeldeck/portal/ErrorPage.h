#pragma once

#include <QString>

// The page the web panel shows in place of one that could not be loaded: an
// "about:" address carrying the page's HTML. The failed address comes from
// outside, so it is HTML-escaped: it shows as text and adds no markup.
QString errorPage(int statusCode, const QString& url);
