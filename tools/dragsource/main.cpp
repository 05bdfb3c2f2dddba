// A small window that drags the files named on its command line, as a file manager would, when
// the mouse is pressed on it and moved: a desktop drop source for trying out the programs.
//   dragsource FILE...

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace {

class DragSource : public QLabel {
  public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {
        QStringList names;
        for (const QUrl& url : urls_) names << url.fileName();
        setText("Drag me:\n" + names.join('\n'));
        setAlignment(Qt::AlignCenter);
        setWindowTitle("dragsource");
        resize(220, 120);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->position().toPoint(); }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton)) return;
        if ((event->position().toPoint() - pressed_).manhattanLength() <
            QApplication::startDragDistance())
            return;
        auto* mime = new QMimeData;
        mime->setUrls(urls_);
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
    }

  private:
    QList<QUrl> urls_;
    QPoint pressed_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString& name : QApplication::arguments().mid(1))
        urls << QUrl::fromLocalFile(QFileInfo(name).absoluteFilePath());
    DragSource source(urls);
    source.show();
    return QApplication::exec();
}
