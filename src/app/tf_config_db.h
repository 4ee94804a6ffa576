#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace app {

// The database settings dialog: shown after a failed back-office
// connection; stores a MySQL server's settings in "db.ini" beside the
// program (password scrambled) and reconnects the data module to it.
class TF_config_db : public QDialog {
    Q_OBJECT
public:
    explicit TF_config_db(QWidget* parent = nullptr);

    QLineEdit* EditServidorLocal;
    QLineEdit* EditUsuarioLocal;
    QLineEdit* EditSenhaLocal;
    QLineEdit* EditPortaLocal;
    QLineEdit* EditBancoLocal;
    QPushButton* btn_gravar;
    QPushButton* btn_fechar;

    void FormCreate();
    void btn_gravarClick();
    void btn_fecharClick();

    // "db.ini" in the program's folder.
    static QString ArquivoIni();
    // The warning of a failed MySQL connection (one CR between the lines).
    static QString MensagemFalhaConexao();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void gravaIni();
    void reconecta();
};

extern TF_config_db* F_config_db;

} // namespace app
