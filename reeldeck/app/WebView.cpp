#include "WebView.h"

#include "Twips.h"

WebView::WebView(QWidget* parent) : QWidget(parent) {}

void WebView::setTop(double twips) {
    m_top = twips;
    move(x(), twipsToPixels(twips));
}

void WebView::setWidth(double twips) { resize(twipsToPixels(twips), height()); }

void WebView::setHeight(double twips) { resize(width(), twipsToPixels(twips)); }

void WebView::Navigate2(const QString& address) { m_requested = address; }

void WebView::Stop() {}
