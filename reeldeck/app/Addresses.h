#pragma once

#include <QString>

// Tells a movie from a web address: true when the last four characters of
// text (all of it when shorter) occur inside ".swf", with exact case.
bool IsSwfAddress(const QString& text);

// True when the first seven characters of text (all of it when shorter)
// occur inside "file://", with exact case.
bool IsFileAddress(const QString& text);

// The caption rule: texts longer than 30 characters keep their first 30 and get "...".
QString captionRule(const QString& text);
