#pragma once

#include <memory>
#include <string>

#include <QImage>

#include <swf/InputScript.h>
#include <swf/Player.h>
#include <swf/Session.h>

class QGuiApplication;

namespace cli {

// The GUI application the renderer's fonts and images need, on the offscreen
// platform unless the caller chose one. A command that renders holds one for
// as long as it runs, so that Qt is torn down before the process exits.
class GuiApplication {
  public:
    GuiApplication();
    ~GuiApplication();
    GuiApplication(const GuiApplication&) = delete;
    GuiApplication& operator=(const GuiApplication&) = delete;

  private:
    std::unique_ptr<QGuiApplication> m_app;
};

// Loads a movie file for rendering, writing the one-line reason to stderr
// (prefixed by the command) when the engine rejects it.
bool loadMovie(swf::Session& session, const std::string& path, const std::string& command);

// The stage size in whole pixels, the header size truncated (at least 1 x 1).
int stageWidth(const swf::Player& player);
int stageHeight(const swf::Player& player);

// Scripted input is in pixels of the view the movie runs in; for a view of
// width x height (the stage fitted in, proportions kept, as rendered) this
// moves its pointer positions to the stage's coordinates (twips from the
// stage's own origin, which need not be 0, 0).
void mapToView(swf::InputScript& script, const swf::Player& player, int width, int height);

} // namespace cli
