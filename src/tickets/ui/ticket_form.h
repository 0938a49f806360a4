#pragma once
// The ticket form: one unloading job at one receiving door. Two modes with the same
// controls and behaviour, one window each: frmDBUpdate201 (new door) and
// frmDBClosed201 (open door, which loads the door's open job). The controls come from
// one Designer file per band; the rules (fees, numbering, checks, storage) are plain
// functions the form calls.

#include "signature/ui/signature_pad.h"
#include "store/ticket_record.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class TicketFormHead;
class TicketFormPayment;
class TicketFormLoad;
class TicketFormPallets;
class TicketFormDamage;
} // namespace Ui

namespace tickets {

// OfficeView: another station's ticket from the office, shown read-only.
enum class FormMode { NewDoor, OpenDoor, OfficeView };

class TicketForm : public QWidget, public signature::SignatureOwner {
  Q_OBJECT
public:
  ~TicketForm() override;

  // The window of a mode while it is open, nullptr otherwise.
  static TicketForm *instance(FormMode mode);
  // The window of a mode; created and loaded when it is not open. Not shown yet.
  static TicketForm *obtain(FormMode mode);
  // Puts the form into the main window and brings it forward.
  void showForm();

  FormMode mode() const { return mode_; }

  // The opener's door: door box and caption ("New " / "Unclosed " + door name).
  void setDoor(const QString &doorName);
  // A user who has just saved a profile starts at the first door (Door201), with the
  // new user ID in the User ID box.
  void startAfterProfile(const QString &userId);
  // The door name from the caption: the text after the first blank, or all of it.
  QString CheckDoor() const;
  // Whether the number in the ticket box is a Tavrel DC / Ostrine ticket.
  bool Tavrel_Facility() const;
  bool Ostrine_Facility() const;
  void frmClear();

  // The form as a Trade row, and a row shown in the form in the binding load order
  // (option reactions and the truck company rule run as for the user's own choice).
  TicketRecord toRecord() const;
  void showRecord(const TicketRecord &row);

  // Another station's ticket as the office holds it, in the read-only form: every
  // field shown, none of them can be changed, and there is no Save, Print or Close, so
  // nothing of it reaches this user's database. `where` names the station.
  static TicketForm *showOfficeTicket(const TicketRecord &row, const QString &where);

  // Open-door mode: loads the caption door's newest open job. On "No data" the form
  // closes and false is returned.
  bool DoorFind();
  enum class FindResult { Loaded, NotFound, Failed };
  // Loads the saved ticket whose number is in tbTicket. Failures show no message:
  // the caller names the operation that failed.
  FindResult SavedFind();
  // Shows a saved ticket found in Trade: its number, the caption of its door and the
  // "Saved Ticket #" choice, then the ticket loaded as Find loads it. True when it was
  // loaded; a failure shows no message of its own, as with SavedFind.
  bool openSaved(const TicketRecord &row);
  // Locks the payment and fee fields of a closed ticket; true when it is closed.
  bool Close_OrNot();
  // Adds the vendor number of a vendor name to the text of cbVendor.
  void FindVendorNo(const QString &vendorName);

  // The two Save buttons: true when the row was written.
  bool saveTicket(bool mainSave);
  enum class CloseButton { Close, Print, SecondaryClose };
  // Close, Print and the secondary Close: true when the job was closed.
  bool finishJob(CloseButton button);

  // The ticket number the form shows.
  QString ticketNumber() const;

  // Door lists: true when the form shows a saved ticket ("Saved Ticket #"), and the
  // choice of "New Ticket #" as the user's click makes it.
  bool showsSavedTicket() const;
  void startNewTicket();

  // The signature pad's owner: the ticket number and date now, and the saved file shown.
  QString signatureTicket() const override;
  QDate signatureTradeDate() const override;
  void showSignature(const QString &filePath) override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  explicit TicketForm(FormMode mode);
  void buildBands();
  void placeHiddenButtons();
  void connectReactions();
  void load();
  void setTabOrderOfFields();
  void showFacilityControls();

  void fillTruckCompanies();
  void fillVendors();
  void lookUpVendorNumber();
  void recomputeTotal();
  void leaveHandlingCharge();
  void stampTime(QLineEdit *box);
  void copyTruckCompanyToInvoice(const QString &company);
  void printReceiptOnly();

  void chooseNewTicket();
  void chooseSavedTicket();
  void findSavedTicket();
  void clearKeepingDoor();
  void choosePayment(QRadioButton *option);
  void chooseChargeTo(QRadioButton *option);
  void chooseDamage(bool damaged);
  void resetBeforeLoad();
  void lockPaymentAndFees(bool closed);
  void showPlaceholderSignature();
  void discard();
  void makeReadOnly();
  // The row this form stands for: the one it inserted or loaded. Saves and closes of
  // another number never write the row another form or job holds.
  qint64 ownRowFor(const QString &ticket) const;
  void standFor(const QString &ticket, qint64 row);

  FormMode mode_;
  QString ownTicket_;
  qint64 ownRow_ = 0;
  // Whether "New Ticket #" was already chosen when the user pressed it: a click on it
  // starts a new ticket then too.
  bool newWasChosen_ = false;
  // Whether the facility of the number the form opened with is Ostrine: it decides
  // the Stream options' state the form opens with.
  bool openedAtOstrine_ = false;
  std::unique_ptr<Ui::TicketFormHead> head_;
  std::unique_ptr<Ui::TicketFormPayment> payment_;
  std::unique_ptr<Ui::TicketFormLoad> load_;
  std::unique_ptr<Ui::TicketFormPallets> pallets_;
  std::unique_ptr<Ui::TicketFormDamage> damage_;
  QPushButton *btnSave2_ = nullptr;
  QPushButton *btnClose2_ = nullptr;
  QPushButton *btnPrint2_ = nullptr;
  QPushButton *btnClear2_ = nullptr;
};

} // namespace tickets
