/*
 * Edits the MySQL connection settings kept in "db.ini" and tries them at once on the data module's
 * connection. The constructor builds the fields and FormCreate fills them from the file. Saving
 * runs gravaIni and then reconecta, which reads back the file just written, not the fields, so the
 * order of the two matters. A working connection accepts the dialog; a failed one leaves it open
 * for another attempt. Closing it without a live connection ends the program.
 */
#include "tf_config_db.h"

#include "aplicacao.h"
#include "crypt.h"
#include "datamodule.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "platform/strings.h"
#include "platform/ui.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace app {

// Set by the main window's ConectaBancoRetaguarda while the dialog runs, and null again once it is
// deleted.
TF_config_db* F_config_db = nullptr;

namespace {
// FormCreate, gravaIni and reconecta share this section, so a key renamed in one of them must be
// renamed in the others.
const QString kSecao = QStringLiteral("SISTEMA");
}

// The window has no frame, so its title is repeated below as a label. FormCreate comes last
// because it writes into the fields made here.
TF_config_db::TF_config_db(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_config_db"));
    setWindowTitle(QStringLiteral("Configura Banco de Dados - [ KOVRAN ]"));
    setModal(true);

    auto* grid = new QGridLayout;
    // Builds one labelled row of the grid. The event filter on the field is what makes Enter move
    // to the next control.
    auto edit = [&](int row, const QString& label, const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(e, row, 1);
        e->installEventFilter(this);
        return e;
    };
    EditServidorLocal = edit(0, QStringLiteral("Servidor"), QStringLiteral("EditServidorLocal"));
    EditUsuarioLocal = edit(1, QStringLiteral("Usuário"), QStringLiteral("EditUsuarioLocal"));
    EditSenhaLocal = edit(2, QStringLiteral("Senha"), QStringLiteral("EditSenhaLocal"));
    EditPortaLocal = edit(3, QStringLiteral("Porta"), QStringLiteral("EditPortaLocal"));
    EditBancoLocal = edit(4, QStringLiteral("Banco"), QStringLiteral("EditBancoLocal"));
    EditSenhaLocal->setEchoMode(QLineEdit::Password);

    btn_gravar = new QPushButton(QStringLiteral("Gravar"), this);
    btn_gravar->setObjectName(QStringLiteral("btn_gravar"));
    btn_fechar = new QPushButton(QStringLiteral("Fechar"), this);
    btn_fechar->setObjectName(QStringLiteral("btn_fechar"));
    // QDialog makes its push buttons auto-default, so Enter in a field could press one of them;
    // that is switched off. With the filter installed, Enter on a button moves the focus as well,
    // and pressing it takes Space or the mouse.
    for (QPushButton* b : {btn_gravar, btn_fechar}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_gravar);
    buttons->addWidget(btn_fechar);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(windowTitle(), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // A bad port or a failing Crypt throws out of btn_gravarClick. It is caught here because an
    // exception must not travel through Qt's event loop.
    connect(btn_gravar, &QPushButton::clicked, this, [this] {
        try {
            btn_gravarClick();
        } catch (const std::exception& e) {
            MostraExcecao(e);
        }
    });
    connect(btn_fechar, &QPushButton::clicked, this, [this] { btn_fecharClick(); });

    FormCreate();
}

QString TF_config_db::ArquivoIni() {
    return platform::ProgramPath(QStringLiteral("db.ini"));
}

QString TF_config_db::MensagemFalhaConexao() {
    return QStringLiteral("Atenção! Erro na conexão com Banco de Dados") + QLatin1Char('\r') +
           QStringLiteral("local verifique os dados e tente novamente.");
}

void TF_config_db::FormCreate() {
    const platform::IniFile ini(ArquivoIni());
    try {
        EditServidorLocal->setText(ini.ReadString(kSecao, QStringLiteral("Servidor"), QString()));
        EditUsuarioLocal->setText(ini.ReadString(kSecao, QStringLiteral("Usuario"), QString()));
        const QString senha = ini.ReadString(kSecao, QStringLiteral("Senha"), QString());
        // "D" reverses the "C" that gravaIni applies, with the same key. An empty entry skips
        // Crypt and gives an empty field.
        EditSenhaLocal->setText(senha.isEmpty() ? QString() : Crypt(QStringLiteral("D"), senha, DM->Config.Chave()));
        EditPortaLocal->setText(ini.ReadString(kSecao, QStringLiteral("Porta"), QString()));
        EditBancoLocal->setText(ini.ReadString(kSecao, QStringLiteral("Banco"), QString()));
    } catch (const std::exception&) {
        // A stored password that can't be restored is shown as stored.
        EditSenhaLocal->setText(ini.ReadString(kSecao, QStringLiteral("Senha"), QString()));
        EditPortaLocal->setText(ini.ReadString(kSecao, QStringLiteral("Porta"), QString()));
    }
}

// Failures end in two ways: what gravaIni throws goes on to the caller's handler, while a failed
// reconnection is reported here.
void TF_config_db::btn_gravarClick() {
    gravaIni();
    try {
        reconecta();
    } catch (const std::exception&) {
        platform::UI().messageBox(MensagemFalhaConexao(), QStringLiteral("Lustrave"),
                                  platform::UserInterface::Icon::Warning, platform::UserInterface::Buttons::Ok);
        // The dialog stays open for a correction, although "db.ini" already holds the new values.
        return;
    }
    accept();
}

void TF_config_db::gravaIni() {
    // Everything is checked before the first key is written, so a bad port
    // or a missing scrambler key leaves "db.ini" as it was.
    const QString portaTexto = platform::Trim(EditPortaLocal->text());
    bool ok = false;
    // " 3306 " is trimmed and stored as 3306; an empty text or "33a" clears ok and throws before
    // the file is touched.
    const int porta = portaTexto.toInt(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("A porta \"%1\" não é um número inteiro válido. Nada foi gravado.")
                                          .arg(EditPortaLocal->text()));
    const QString senha = Crypt(QStringLiteral("C"), EditSenhaLocal->text(), DM->Config.Chave());

    platform::IniFile ini(ArquivoIni());
    // The file holds the password, so its permissions are narrowed to the owner before the keys
    // are written.
    ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ini.WriteString(kSecao, QStringLiteral("Servidor"), EditServidorLocal->text());
    ini.WriteString(kSecao, QStringLiteral("Usuario"), EditUsuarioLocal->text());
    ini.WriteString(kSecao, QStringLiteral("Senha"), senha);
    ini.WriteString(kSecao, QStringLiteral("Banco"), EditBancoLocal->text());
    ini.WriteInteger(kSecao, QStringLiteral("Porta"), porta);
    ini.WriteString(kSecao, QStringLiteral("DriverID"), QStringLiteral("MySQL"));
    ini.WriteString(kSecao, QStringLiteral("DriverName"), QStringLiteral("MySQL"));
    ini.WriteString(kSecao, QStringLiteral("VendorLib"), QStringLiteral("libmysql.dll"));
}

void TF_config_db::reconecta() {
    QDir::setCurrent(platform::ProgramFolder());
    const platform::IniFile ini(QDir::currentPath() + QStringLiteral("/db.ini"));
    TConexao& c = DM->conecta;
    // The old connection is closed and its parameters cleared first, so nothing set for the former
    // server mixes with the new values.
    DM->Desconecta();
    c.ClearParams();
    c.SetParam(QStringLiteral("VendorLib"), QStringLiteral("libmysql.dll"));
    c.SetParam(QStringLiteral("DriverID"), QStringLiteral("MySQL"));
    c.SetParam(QStringLiteral("DriverName"), QStringLiteral("MySQL"));
    c.SetParam(QStringLiteral("Server"), ini.ReadString(kSecao, QStringLiteral("Servidor"), QString()));
    c.SetParam(
        QStringLiteral("Password"),
        Crypt(QStringLiteral("D"), ini.ReadString(kSecao, QStringLiteral("Senha"), QString()), DM->Config.Chave()));
    c.SetParam(QStringLiteral("Database"), ini.ReadString(kSecao, QStringLiteral("Banco"), QString()));
    c.SetParam(QStringLiteral("User_name"), ini.ReadString(kSecao, QStringLiteral("Usuario"), QString()));
    c.SetParam(QStringLiteral("Port"), ini.ReadString(kSecao, QStringLiteral("Porta"), QString()));
    // An exception from here reaches btn_gravarClick, which shows the warning.
    c.Open();
}

// With a live connection the dialog just closes as accepted, without saving the fields. A null DM
// counts as not connected.
void TF_config_db::btn_fecharClick() {
    if (DM && DM->conecta.Connected()) {
        accept();
        return;
    }
    EncerraPrograma(0);
    reject(); // reached only when the end of the program was replaced (tests)
}

bool TF_config_db::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            // Consuming the key keeps it from going on to the dialog's keyPressEvent, which would
            // move the focus a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_config_db::keyPressEvent(QKeyEvent* event) {
    // Enter moves on and Escape does nothing: the dialog closes only through its buttons.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // QDialog would answer Escape with reject(), which skips the connection check made in
    // btn_fecharClick.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace app
