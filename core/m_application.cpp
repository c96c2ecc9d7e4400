/*
 * Keeps the one state object in a function-local static, so its constructor runs once.
 */
#include "core/m_application.h"

#include "engine/render/screen.h"

MApplication::MApplication() { engine::Screen::set_sleepTimeout(engine::SleepTimeout::SystemSetting); }

MApplication& MApplication::instance() {
  static MApplication app;
  return app;
}
