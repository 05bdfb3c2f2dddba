// A small window that drags the files named on its command line, as a file manager would, when
// the mouse is pressed on it and moved: a desktop drop source for trying out the programs.
//   dragsource FILE...

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>

namespace {

class DragSource : public QLabel {
  public:
    // uriList: the text/uri-list to send, byte for byte; names: what the window shows.
    DragSource(QByteArray uriList, const QStringList& names) : uriList_(std::move(uriList)) {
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
        mime->setData(QStringLiteral("text/uri-list"), uriList_);
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
    }

  private:
    QByteArray uriList_;
    QPoint pressed_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The names are taken as the bytes given, as a file manager sends them: a name that is not
    // UTF-8 or holds a line break goes as it is, percent-encoded.
    const QByteArray folder = QDir::currentPath().toLocal8Bit() + '/';
    QByteArray uriList;
    QStringList names;
    for (int i = 1; i < argc; ++i) {
        const QByteArray name(argv[i]);
        const QByteArray path = name.startsWith('/') ? name : folder + name;
        uriList += "file://" + path.toPercentEncoding("/") + "\r\n";
        names << QString::fromLocal8Bit(name.mid(name.lastIndexOf('/') + 1));
    }
    DragSource source(uriList, names);
    source.show();
    return QApplication::exec();
}
