// The peer of a drive box: a drop-down list whose entries mirror the control's; a pick by the
// user goes to the control, which decides whether the drive changed.

#include <QComboBox>
#include <QEvent>

#include "forms/drivecombo.h"
#include "forms/qt/factory.h"
#include "forms/qt/peerbase.h"
#include "forms/qt/text.h"
#include "forms/safecall.h"

namespace forms::qt {

namespace {

class DriveComboBoxPeer : public TQtPeer {
  public:
    explicit DriveComboBoxPeer(TDriveComboBox& box) : TQtPeer(box, new QComboBox()), box_(box) {
        Combo().setEditable(false);
        QObject::connect(&Combo(), &QComboBox::activated, this, [this](int index) {
            SafeCall([&] { box_.UserPicked(kPeerKey, index); });
        });
        Initialize();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == Widget() && event->type() == QEvent::Show)
            SafeCall([&] { box_.WindowShown(kPeerKey); });
        return TQtPeer::eventFilter(watched, event);
    }

    QComboBox& Combo() const { return *static_cast<QComboBox*>(Widget()); }

    void ApplyState() override {
        QComboBox& combo = Combo();
        const rtl::TStrings& items = box_.Entries(kPeerKey);
        if (combo.count() != items.Count()) {
            combo.clear();
            for (int i = 0; i < items.Count(); ++i) combo.addItem(ToQt(items.Get(i)));
        }
        combo.setCurrentIndex(box_.EntryIndex(kPeerKey));
    }

  private:
    TDriveComboBox& box_;
};

}  // namespace

std::unique_ptr<TControlPeer> NewDriveComboBoxPeer(TDriveComboBox& box) {
    return std::make_unique<DriveComboBoxPeer>(box);
}

}  // namespace forms::qt
