/*
 * Builds the ticket form by stacking five Designer bands with separators, and keeps at most one
 * window per FormMode in file-level QPointer slots. The constructor's order matters: the hidden
 * buttons need the final height, connectReactions needs those buttons to exist, and load fills the
 * fields once the reactions are wired. Option toggles, buttons and event filters drive the
 * reactions, and the filters ignore everything in OfficeView. ownTicket_ and ownRow_ decide which
 * row a save or close may write, and frmClear resets them to no row.
 */
#include "tickets/ui/ticket_form.h"

#include "app/ui/main_window.h"
#include "app/ui/message_box.h"
#include "printing/ui/placeholder_signature.h"
#include "store/clock.h"
#include "store/date_text.h"
#include "store/facility.h"
#include "store/reference_lists.h"
#include "store/trade_table.h"
#include "store/user_database.h"
#include "tickets/fees.h"
#include "tickets/ticket_form_state.h"
#include "tickets/ui/rules_with_messages.h"
#include "tickets/ui/ticket_form_texts.h"
#include "tickets/ui/ticket_form_widgets.h"
#include "ui_ticket_form_damage.h"
#include "ui_ticket_form_head.h"
#include "ui_ticket_form_load.h"
#include "ui_ticket_form_pallets.h"
#include "ui_ticket_form_payment.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace tickets {

namespace {

// A QPointer turns null when its form is destroyed, so obtain builds a fresh window after the old
// one has gone.
QPointer<TicketForm> theNewDoorForm;
QPointer<TicketForm> theOpenDoorForm;
QPointer<TicketForm> theOfficeViewForm;

// Returns a reference so that obtain and discard can set the slot itself. OfficeView, and any
// value the switch does not name, fall through to theOfficeViewForm.
QPointer<TicketForm> &slotOf(FormMode mode) {
  switch (mode) {
  case FormMode::NewDoor:
    return theNewDoorForm;
  case FormMode::OpenDoor:
    return theOpenDoorForm;
  case FormMode::OfficeView:
    break;
  }
  return theOfficeViewForm;
}

// Width of every band, every separator and the fixed form.
constexpr int kFormWidth = 1000;
// The secondary buttons sit this far below the visible area: reachable by Tab only.
constexpr int kHiddenRowGap = 40;

// The prompt text of the combo boxes; copyTruckCompanyToInvoice ignores it, so it never becomes an
// invoice address.
const QString kSelect = QStringLiteral("Select");
// The door both forms open at, and where a user starts after saving a profile.
const QString kFirstDoor = QStringLiteral("Door201");
// What an empty fee box is given.
const QString kNoFee = QStringLiteral("0");
// Invoice TO of a charge to the warehouse.
const QString kWarehouseInvoiceTo = QStringLiteral("Ostrine");

} // namespace

TicketForm::TicketForm(FormMode mode)
    : mode_(mode), head_(std::make_unique<Ui::TicketFormHead>()),
      payment_(std::make_unique<Ui::TicketFormPayment>()), load_(std::make_unique<Ui::TicketFormLoad>()),
      pallets_(std::make_unique<Ui::TicketFormPallets>()), damage_(std::make_unique<Ui::TicketFormDamage>()) {
  // OfficeView gets its own object name, although its caption comes from setDoor like the others.
  const bool newDoor = mode == FormMode::NewDoor;
  setObjectName(newDoor                        ? QStringLiteral("frmDBUpdate201")
                : mode == FormMode::OfficeView ? QStringLiteral("frmOfficeTicket")
                                               : QStringLiteral("frmDBClosed201"));
  // Fixed border without a maximise button.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // placeHiddenButtons reads the height that buildBands fixes, and connectReactions connects and
  // filters the hidden buttons, so these three calls must keep this order.
  buildBands();
  setDoor(kFirstDoor);
  placeHiddenButtons();
  connectReactions();
  showPlaceholderSignature();
  load();
}

TicketForm::~TicketForm() = default;

TicketForm *TicketForm::instance(FormMode mode) { return slotOf(mode); }

// The constructor already loads the form, so a new window comes back filled but not shown.
TicketForm *TicketForm::obtain(FormMode mode) {
  QPointer<TicketForm> &slot = slotOf(mode);
  if (!slot)
    slot = new TicketForm(mode);
  return slot;
}

void TicketForm::showForm() { app::showChild(this); }

// top runs down the form. For example, the first separator takes 0–2 and moves top to 2; a band
// 150 high is placed at 2 and top becomes 152; its separator brings top to 154. The final top is
// the fixed height.
void TicketForm::buildBands() {
  int top = 0;
  auto separator = [&] {
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, top, kFormWidth, 2);
    top += 2;
  };
  // Generic, so one lambda sets up each of the five different Ui types into its own QWidget.
  auto band = [&](auto &ui) {
    auto *widget = new QWidget(this);
    ui->setupUi(widget);
    widget->move(0, top);
    top += widget->height();
    separator();
  };
  separator();
  band(head_);
  band(payment_);
  band(load_);
  band(pallets_);
  band(damage_);
  setFixedSize(kFormWidth, top);

  // The frames' captions are bold italic; their options keep the form's font.
  for (QGroupBox *frame : {head_->fraType, head_->fraPrint})
    for (QWidget *w : frame->findChildren<QWidget *>())
      w->setFont(font());
  for (QDateEdit *picker : {head_->dtpTo, head_->dtpTradeDate})
    picker->setDisplayFormat(store::shortDateFormat());
  // One validator, owned by the form, is shared by all four fee boxes; amountPattern limits what
  // can be typed into them.
  auto *amounts = new QRegularExpressionValidator(QRegularExpression(amountPattern()), this);
  for (QLineEdit *box : {payment_->tbBC, payment_->tbHC, payment_->tbTC, payment_->tbCSL})
    box->setValidator(amounts);
  damage_->cbDRC->setEditText(kSelect);
  load_->cbVendor->setEditText(QString());
  // What the user types is what is looked up and saved: the boxes suggest nothing
  // inline and add nothing to their lists on Enter.
  for (QComboBox *box : {load_->cbVendor, payment_->CbTruckCo, damage_->cbDRC}) {
    // Without a completer the box does not fill in a matching entry while the user types.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
  }
  damage_->Picture2->setCursor(Qt::PointingHandCursor);
  damage_->Picture2->setFrameShape(QFrame::Box);
  // The Close button's tooltip is its caption.
  head_->btnClose->setToolTip(head_->btnClose->text());
}

// The secondary buttons carry the captions of the main buttons.
void TicketForm::placeHiddenButtons() {
  // Placing the row below the fixed height keeps it out of view. With a form 700 high, the buttons
  // sit at y 740 and are reached only through the tab chain.
  const int top = height() + kHiddenRowGap;
  auto make = [&](const char *name, const QString &caption, int x) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so Enter elsewhere in the form does not press them; Enter reaches a button
    // only through eventFilter.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setGeometry(x, top, 80, 30);
    return button;
  };
  // The buttons are 84 apart, and the last one ends at 992, inside kFormWidth.
  btnSave2_ = make("btnSave2", head_->btnSave->text(), 660);
  btnClose2_ = make("btnClose2", head_->btnClose->text(), 744);
  btnPrint2_ = make("btnPrint2", head_->btnPrint->text(), 828);
  btnClear2_ = make("btnClear2", head_->btnClear->text(), 912);
}

void TicketForm::connectReactions() {
  // Runs the reaction only on toggled(true), so the option that loses its selection runs nothing.
  auto onChosen = [this](QRadioButton *option, auto reaction) {
    connect(option, &QRadioButton::toggled, this, [reaction](bool on) {
      if (on)
        reaction();
    });
  };
  onChosen(payment_->optCharge, [this] { choosePayment(payment_->optCharge); });
  onChosen(payment_->optCheck, [this] { choosePayment(payment_->optCheck); });
  onChosen(payment_->optCash, [this] { choosePayment(payment_->optCash); });
  onChosen(payment_->optWH, [this] { chooseChargeTo(payment_->optWH); });
  onChosen(payment_->optTC, [this] { chooseChargeTo(payment_->optTC); });
  onChosen(damage_->optDYes, [this] { chooseDamage(true); });
  onChosen(damage_->optDNo, [this] { chooseDamage(false); });
  onChosen(head_->optNew, [this] { chooseNewTicket(); });
  // Choosing "New Ticket #" while it is chosen (after Clear, after the keyboard Save)
  // starts a new ticket as well; a change of choice has done so through `toggled`.
  connect(head_->optNew, &QRadioButton::pressed, this,
          [this] { newWasChosen_ = head_->optNew->isChecked(); });
  connect(head_->optNew, &QRadioButton::clicked, this, [this] {
    if (newWasChosen_)
      chooseNewTicket();
    newWasChosen_ = false;
  });
  onChosen(head_->optSaved, [this] { chooseSavedTicket(); });

  // Programmatic setDate calls in load and frmClear also pass through here and update the shared
  // trade date.
  connect(head_->dtpTradeDate, &QDateEdit::dateChanged, this, [](const QDate &d) { setCurrentTradeDate(d); });
  connect(head_->btnFind, &QPushButton::clicked, this, [this] { findSavedTicket(); });
  connect(payment_->btnUS, &QPushButton::clicked, this, [this] { stampTime(payment_->mbUS); });
  connect(payment_->btnUE, &QPushButton::clicked, this, [this] { stampTime(payment_->mbUE); });

  QComboBox *truckCo = payment_->CbTruckCo;
  connect(truckCo, &QComboBox::editTextChanged, this,
          [this](const QString &text) { copyTruckCompanyToInvoice(text); });
  // Choosing an item from the list copies it without the kSelect check of the edit-text path.
  connect(truckCo, &QComboBox::textActivated, this,
          [this](const QString &text) { payment_->tbInvoiceTO->setText(text); });

  // The flag tells saveTicket whether the main or the secondary Save was pressed.
  connect(head_->btnSave, &QPushButton::clicked, this, [this] { saveTicket(true); });
  connect(btnSave2_, &QPushButton::clicked, this, [this] { saveTicket(false); });
  connect(head_->btnClear, &QPushButton::clicked, this, [this] { clearKeepingDoor(); });
  connect(btnClear2_, &QPushButton::clicked, this, [this] { clearKeepingDoor(); });
  connect(head_->btnClose, &QPushButton::clicked, this, [this] { finishJob(CloseButton::Close); });
  connect(btnClose2_, &QPushButton::clicked, this, [this] { finishJob(CloseButton::SecondaryClose); });
  connect(head_->btnPrint, &QPushButton::clicked, this, [this] { finishJob(CloseButton::Print); });
  // The hidden Print only prints the receipt; unlike the main Print it does not go through
  // finishJob.
  connect(btnPrint2_, &QPushButton::clicked, this, [this] { printReceiptOnly(); });

  for (QLineEdit *fee : {payment_->tbBC, payment_->tbHC})
    fee->installEventFilter(this);
  // Enter presses a focused button as the space bar does.
  for (QPushButton *button : findChildren<QPushButton *>())
    button->installEventFilter(this);
  damage_->Picture2->installEventFilter(this);
  // The edit line of a combo box gets its keys from the box, which holds the focus.
  for (QComboBox *box : {load_->cbVendor, payment_->CbTruckCo, damage_->cbDRC})
    box->installEventFilter(this);
  // Enter moves on to the next field in the single-line boxes, as Tab does.
  for (QLineEdit *box : findChildren<QLineEdit *>()) {
    // Leaving cbVendor's edit line out keeps its Enter for the vendor lookup in eventFilter, not
    // for the move to the next field.
    if (box != load_->cbVendor->lineEdit())
      box->installEventFilter(this);
  }
}

// The reactions are already connected here, so the setDate calls also reach setCurrentTradeDate
// through dateChanged.
void TicketForm::load() {
  if (app::MainWindow *main = app::MainWindow::instance())
    main->enableWorkingMenu();
  head_->tbUserID->setText(store::session().userId());
  head_->dtpTo->setDate(store::today());
  // A trade date already set in this session is kept; otherwise today becomes the shared trade
  // date.
  if (currentTradeDate().isValid()) {
    head_->dtpTradeDate->setDate(currentTradeDate());
  } else {
    head_->dtpTradeDate->setDate(store::today());
    setCurrentTradeDate(head_->dtpTradeDate->date());
  }
  // fillVendors and showFacilityControls read the facility from tbTicket, so the number must be in
  // place before they run.
  head_->tbTicket->setText(nextTicketForForm());
  fillTruckCompanies();
  fillVendors();
  showFacilityControls();
  setTabOrderOfFields();
}

void TicketForm::showFacilityControls() {
  // The Stream options and the CSL field are visible only for an Ostrine number; the choice made
  // at load is kept in openedAtOstrine_.
  const bool ostrine = Ostrine_Facility();
  openedAtOstrine_ = ostrine;
  for (QWidget *w : std::initializer_list<QWidget *>{payment_->fraStream, payment_->optStream,
                                                     payment_->optTraffic, payment_->tbCSL, payment_->lbCSL})
    w->setVisible(ostrine);
  if (ostrine) {
    payment_->optStream->setEnabled(true);
    payment_->optTraffic->setEnabled(true);
  }
}

void TicketForm::setTabOrderOfFields() {
  const std::initializer_list<QWidget *> order = {
      head_->tbTicket, payment_->optCharge, payment_->optCheck, payment_->optCash, payment_->optWH,
      payment_->optTC, payment_->tbInvoiceTO, payment_->CbTruckCo, payment_->tbCheckNum, payment_->mbApptmt,
      payment_->mbAT, payment_->mbUS, payment_->mbUE, payment_->tbBC, payment_->tbHC, payment_->tbTC,
      load_->tbTruck, load_->tbTrailer, load_->tbPO, load_->cbVendor, load_->tbVendor, load_->tbCases,
      pallets_->tbPFrom, pallets_->tbPTo, pallets_->tbCHEP, pallets_->tbEIn, pallets_->tbEOut,
      pallets_->tbCEID, pallets_->tbRN, pallets_->tbNotes, damage_->tbProduct, damage_->tbWeight,
      damage_->tbVolume, damage_->optDNo, damage_->optDYes, damage_->tbDCases, damage_->cbDRC,
      damage_->optPYes, damage_->optPNo, damage_->optPWH, damage_->tbDExplain, damage_->tbDName,
      payment_->mbDT, load_->tbLoad, load_->tbTrip, load_->tbPro, load_->optFull, load_->optPartial,
      load_->optFloor, load_->optPalletized, load_->chROO, load_->chPW, load_->chROB, load_->chBO,
      load_->tbLayers, load_->tbRestacks, load_->tbItems,
      // the other focusable controls in their design order
      head_->dtpTo, head_->dtpTradeDate, head_->optNew, head_->optSaved, head_->btnFind, head_->optPrint2,
      head_->optPrint, head_->btnSave, head_->btnClear, head_->btnPrint, head_->btnClose, payment_->optStream,
      payment_->optTraffic, payment_->tbCSL, payment_->btnUS, payment_->btnUE, btnSave2_, btnClose2_,
      btnPrint2_, btnClear2_};
  // setTabOrder links each pair of neighbours in the list, so the chain runs from tbTicket to
  // btnClear2_.
  QWidget *previous = nullptr;
  for (QWidget *w : order) {
    if (previous)
      QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

void TicketForm::setDoor(const QString &doorName) {
  head_->tbDoor->setText(doorName);
  // CheckDoor reads the door back from this caption, so the prefix must end in the first blank.
  setWindowTitle((mode_ == FormMode::NewDoor ? kNewDoorCaption : kOpenDoorCaption) + doorName);
}

void TicketForm::startAfterProfile(const QString &userId) {
  setDoor(kFirstDoor);
  head_->tbUserID->setText(userId);
}

// For example, "Unclosed Door201" has its first blank at 8 and gives "Door201"; a caption with no
// blank is returned whole.
QString TicketForm::CheckDoor() const {
  const QString caption = windowTitle();
  const int blank = caption.indexOf(QLatin1Char(' '));
  return blank < 0 ? caption : caption.mid(blank + 1);
}

bool TicketForm::Tavrel_Facility() const { return store::isTavrel(head_->tbTicket->text()); }
bool TicketForm::Ostrine_Facility() const { return store::isOstrine(head_->tbTicket->text()); }

QString TicketForm::ticketNumber() const { return head_->tbTicket->text(); }

void TicketForm::fillTruckCompanies() {
  QComboBox *box = payment_->CbTruckCo;
  {
    // Filling the list must not copy a company into Invoice TO.
    const QSignalBlocker quiet(box);
    box->clear();
  }
  box->setEditText(kSelect);
  // If the list fails to load, the box keeps the prompt, its list stays empty and the message is
  // shown.
  try {
    const QStringList names = store::truckCompanies();
    const QSignalBlocker quiet(box);
    box->addItems(names);
    box->setEditText(kSelect);
  } catch (const std::exception &) {
    app::showMessage(QStringLiteral("TrcukCo_Load has an error!"));
  }
}

// Tavrel numbers list vendor numbers, with the prompt shown; other facilities list vendor names
// and keep the text shown before the refill. The blocker is held until the function returns.
void TicketForm::fillVendors() {
  QComboBox *box = load_->cbVendor;
  const bool numbers = Tavrel_Facility();
  const QString shown = box->currentText();
  const QSignalBlocker quiet(box);
  box->clear();
  try {
    box->addItems(numbers ? store::vendorNumbers() : store::vendorNames());
  } catch (const std::exception &) {
    app::showMessage(numbers ? QStringLiteral("VendorNo_Load has an error!")
                             : QStringLiteral("Vendor_Load has an error!"));
  }
  box->setEditText(numbers ? kSelect : shown);
}

// Appends the found name on a new line of tbVendor. A failed lookup and a missing vendor show
// different messages and leave tbVendor as it is.
void TicketForm::lookUpVendorNumber() {
  const QString number = load_->cbVendor->currentText();
  std::optional<QString> name;
  try {
    name = store::vendorNameOf(number);
  } catch (const std::exception &) {
    app::showMessage(QStringLiteral("VendorNo_Find has an error!"));
    return;
  }
  if (!name) {
    app::showMessage(kNoData);
    return;
  }
  QPlainTextEdit *vendors = load_->tbVendor;
  if (vendors->toPlainText().isEmpty())
    vendors->setPlainText(*name);
  else
    vendors->setPlainText(vendors->toPlainText() + QLatin1Char('\n') + *name);
}

void TicketForm::recomputeTotal() {
  // When feeTotal gives no value, tbTC keeps its previous text.
  if (const auto total = feeTotal(payment_->tbBC->text(), payment_->tbHC->text()))
    payment_->tbTC->setText(*total);
}

// Blank fees become "0" first, so the total is computed from two values.
void TicketForm::leaveHandlingCharge() {
  if (payment_->tbHC->text().isEmpty())
    payment_->tbHC->setText(kNoFee);
  if (payment_->tbBC->text().isEmpty())
    payment_->tbBC->setText(kNoFee);
  recomputeTotal();
}

// The company a program or the user puts into the box becomes the invoice address,
// unless it is the "Select" prompt.
void TicketForm::copyTruckCompanyToInvoice(const QString &company) {
  if (company != kSelect)
    payment_->tbInvoiceTO->setText(company);
}

void TicketForm::stampTime(QLineEdit *box) {
  // A 24-hour hour and minute, for example "14:05".
  box->setText(store::now().time().toString(QStringLiteral("HH:mm")));
}

bool TicketForm::eventFilter(QObject *watched, QEvent *event) {
  // The office's read-only ticket reacts to nothing.
  if (mode_ == FormMode::OfficeView)
    return QWidget::eventFilter(watched, event);
  const bool feeBox = watched == payment_->tbBC || watched == payment_->tbHC;
  // On key release the text already holds the new digit. Only digit keys recompute the total here;
  // other edits are totalled when tbHC loses focus.
  if (feeBox && event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
      recomputeTotal();
  }
  if (watched == payment_->tbHC && event->type() == QEvent::FocusOut)
    leaveHandlingCharge();
  if (watched == load_->cbVendor && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Consumed, so Enter in cbVendor runs the lookup and does not move the focus.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      lookUpVendorNumber();
      return true;
    }
  }
  // A press on the signature picture opens the pad with the form's current record, and the press
  // goes no further.
  if (watched == damage_->Picture2 && event->type() == QEvent::MouseButtonPress) {
    signature::openSignaturePad(this, toRecord());
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && (qobject_cast<QLineEdit *>(watched) || qobject_cast<QComboBox *>(watched))) {
      // As Tab does: the focus moves on from the box and its edit line.
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      // The Tab goes to the watched box, which moves the focus on; returning true stops the Enter
      // itself.
      QCoreApplication::sendEvent(watched, &tab);
      return true;
    }
    if (auto *button = qobject_cast<QPushButton *>(watched); enter && button) {
      button->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Option reactions: they run whenever an option becomes selected, by the user or by
// a load; making an option unselected runs nothing.

void TicketForm::choosePayment(QRadioButton *option) {
  // Charge enables Invoice TO. Check or Cash clears the charge-to choice and disables Invoice TO.
  if (option == payment_->optCharge) {
    payment_->tbInvoiceTO->setEnabled(true);
    return;
  }
  unselect(payment_->optWH);
  unselect(payment_->optTC);
  payment_->tbInvoiceTO->setEnabled(false);
}

void TicketForm::chooseChargeTo(QRadioButton *option) {
  // Choosing WH or TC also selects Charge, and that selection runs choosePayment through its own
  // toggled connection.
  payment_->optCharge->setChecked(true);
  const bool warehouse = option == payment_->optWH;
  // TC clears the Stream and Traffic choice; both options are enabled only for a warehouse charge.
  if (!warehouse) {
    unselect(payment_->optStream);
    unselect(payment_->optTraffic);
  }
  payment_->optStream->setEnabled(warehouse);
  payment_->optTraffic->setEnabled(warehouse);
  if (warehouse)
    payment_->tbInvoiceTO->setText(kWarehouseInvoiceTo);
}

void TicketForm::chooseDamage(bool damaged) {
  // Choosing No empties the damage details before they are disabled, so a saved ticket carries
  // none of them.
  if (!damaged) {
    damage_->tbDCases->clear();
    damage_->cbDRC->setEditText(QString());
    unselect(damage_->optPYes);
    unselect(damage_->optPNo);
    unselect(damage_->optPWH);
    damage_->tbDExplain->clear();
  }
  for (QWidget *w : std::initializer_list<QWidget *>{damage_->tbDCases, damage_->cbDRC, damage_->optPYes,
                                                     damage_->optPNo, damage_->optPWH, damage_->tbDExplain})
    w->setEnabled(damaged);
}

void TicketForm::chooseNewTicket() {
  // frmClear empties tbTicket, so the next number is fetched last.
  frmClear();
  head_->tbTicket->setEnabled(false);
  for (QPushButton *b : {head_->btnClose, head_->btnSave, btnClose2_, btnSave2_})
    b->setEnabled(true);
  head_->btnFind->setEnabled(false);
  head_->tbTicket->setText(nextTicketForForm());
}

bool TicketForm::showsSavedTicket() const { return head_->optSaved->isChecked(); }

void TicketForm::startNewTicket() {
  // Selecting an option that is already selected emits no toggled, so the reaction is called
  // directly.
  if (head_->optNew->isChecked())
    chooseNewTicket();
  else
    head_->optNew->setChecked(true);
}

void TicketForm::chooseSavedTicket() {
  head_->tbTicket->setEnabled(true);
  head_->btnFind->setEnabled(true);
}

void TicketForm::clearKeepingDoor() {
  frmClear();
  // The door box is filled again from the caption after the clear.
  head_->tbDoor->setText(CheckDoor());
}

void TicketForm::frmClear() {
  // These setDate calls also reset the shared trade date through dateChanged.
  head_->dtpTo->setDate(store::today());
  head_->dtpTradeDate->setDate(store::today());
  head_->tbTicket->clear();
  payment_->tbInvoiceTO->clear();
  payment_->CbTruckCo->setEditText(QString());
  payment_->tbCheckNum->clear();
  for (QLineEdit *time : {payment_->mbApptmt, payment_->mbAT, payment_->mbUS, payment_->mbUE, payment_->mbDT})
    time->setText(kEmptyTime);
  for (QLineEdit *box : {load_->tbTruck, load_->tbTrailer, load_->tbLoad, load_->tbTrip, load_->tbPro})
    box->clear();
  load_->tbPO->clear();
  load_->cbVendor->setEditText(QString());
  load_->tbVendor->clear();
  load_->tbCases->clear();
  load_->tbItems->clear();
  // Fees go back to "0", not blank, so the total still has two values.
  for (QLineEdit *fee : {payment_->tbBC, payment_->tbHC, payment_->tbTC})
    fee->setText(kNoFee);
  for (QLineEdit *box : {load_->tbLayers, load_->tbRestacks, pallets_->tbPFrom, pallets_->tbPTo,
                         pallets_->tbCHEP, pallets_->tbEIn, pallets_->tbEOut})
    box->clear();
  pallets_->tbCEID->clear();
  for (QLineEdit *box :
       {pallets_->tbRN, damage_->tbProduct, damage_->tbWeight, damage_->tbVolume, damage_->tbDCases})
    box->clear();
  damage_->cbDRC->setEditText(QStringLiteral("select"));
  damage_->tbDExplain->clear();
  pallets_->tbNotes->clear();
  damage_->tbDName->clear();
  for (QRadioButton *option :
       {payment_->optCharge, payment_->optCheck, payment_->optCash, payment_->optWH, payment_->optTC,
        load_->optFull, load_->optPartial, load_->optFloor, load_->optPalletized, damage_->optDNo,
        damage_->optDYes, damage_->optPNo, damage_->optPYes, damage_->optPWH})
    unselect(option);
  for (QCheckBox *box : {load_->chROO, load_->chPW, load_->chROB, load_->chBO})
    box->setChecked(false);
  fillTruckCompanies();
  showPlaceholderSignature();
  // A cleared form stands for no row: whatever number it gets next is new, open and
  // payable, even after a closed ticket was shown.
  standFor(QString(), 0);
  lockPaymentAndFees(false);
}

// For example, with ownTicket_ "T100" and ownRow_ 42, "T100" gives 42 and any other number gives
// 0.
qint64 TicketForm::ownRowFor(const QString &ticket) const { return ticket == ownTicket_ ? ownRow_ : 0; }

void TicketForm::standFor(const QString &ticket, qint64 row) {
  // A zero row also empties the ticket, so a form that stands for no row matches no number.
  ownTicket_ = row ? ticket : QString();
  ownRow_ = row;
}

void TicketForm::showPlaceholderSignature() {
  const QImage placeholder = printing::placeholderSignature(store::session().sharedFolder());
  // Scaled into the label with its aspect ratio kept.
  damage_->Picture2->setPixmap(
      QPixmap::fromImage(placeholder).scaled(damage_->Picture2->size(), Qt::KeepAspectRatio));
}

QString TicketForm::signatureTicket() const { return ticketNumber(); }
QDate TicketForm::signatureTradeDate() const { return head_->dtpTradeDate->date(); }

void TicketForm::showSignature(const QString &filePath) {
  QPixmap picture;
  // If the file does not load, the picture shown stays as it is.
  if (picture.load(filePath))
    damage_->Picture2->setPixmap(
        picture.scaled(damage_->Picture2->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TicketForm::discard() {
  // The slot is cleared first, so instance returns nullptr and obtain builds a new window. A form
  // inside the main window closes as its child; otherwise it is deleted later.
  slotOf(mode_) = nullptr;
  if (app::childFrame(this))
    app::closeChild(this);
  else
    deleteLater();
}

} // namespace tickets
