#include "core/ui/CQtUiPoster.h"

#include <QMetaObject>

CQtUiPoster::CQtUiPoster(QObject* context, Handler handler)
    : m_context(context),
      m_handler(std::move(handler)),
      // The wake-up comes on the worker's thread; the queued call runs on the
      // context's thread and is dropped with the context.
      m_queue([this] {
          QMetaObject::invokeMethod(
              m_context, [this] { m_queue.Pump(m_handler); }, Qt::QueuedConnection);
      }) {}
