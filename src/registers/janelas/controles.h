#pragma once

// What every register window shares: Enter moving to the next control, the
// upper-case, lower-case and digits-only edits, option groups, message
// boxes under the program's caption, the default handler of their buttons,
// and the search-window pattern over a query model.

#include "platform/ui.h"

#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

class QButtonGroup;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace registers {

// What a register window gets from the window that opens it.
struct TContextoCadastro {
    std::function<QSqlDatabase()> Banco; // the open connection, asked for at each action
    int COD_LOJA = 0;                    // the current store
    QString LOJAQUORIX;
    // Called after a save of the current store's company row.
    std::function<void()> EmpresaAtualGravada;
    QDate Hoje; // the date the windows propose; null means today
    QDate HojeOuAtual() const { return Hoje.isNull() ? QDate::currentDate() : Hoje; }
};

// Caption of the register windows' message boxes.
inline QString Titulo() {
    return QStringLiteral("QUORIX SPED");
}
// A message box with an OK button (the program's caption unless told).
void Aviso(const QString& texto, const QString& legenda = Titulo());

// Runs a button's handler under the default handler: an exception's message
// is shown and the action stops; the window stays.
template <typename F> void Protegido(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        platform::ShowException(e, Titulo());
    }
}

// Enter (either key) on a control of `janela` moves the focus to the next
// control in tab order, as Tab does; buttons, the menu bar and pop-ups
// (menus, drop-down lists) keep their own Enter. True when the key was
// taken. Windows call it from their event filter.
bool EnterPassaAoProximo(QWidget* janela, QObject* controle, QEvent* evento);
// Installs `filtro` on every child widget of `janela`.
void InstalaFiltro(QWidget* janela, QObject* filtro);
// Moves the focus to the control after `atual` in tab order.
void FocaProximo(QWidget* atual);

// Single-line edits of the register windows.
enum class TCaixa {
    Maiuscula, // shows and takes upper case
    Minuscula, // shows and takes lower case (e-mail)
    Digitos,   // takes digits only
};
QLineEdit* NovaEdicao(QWidget* parent, const QString& nome, TCaixa caixa = TCaixa::Maiuscula, int tamanhoMaximo = 0);

// A date picker shown as "dd/MM/yyyy" with a calendar.
QDateEdit* NovaData(QWidget* parent, const QString& nome);
// A button; Enter presses it when it has the focus (the windows' filter
// keeps Enter of the other controls from pressing it).
QPushButton* NovoBotao(QWidget* parent, const QString& nome, const QString& legenda);

// Creates the window when its reference is empty (deleted when it closes;
// its close handler drops the reference) and shows it modally.
template <typename J, typename Cria> void MostraUnica(J*& referencia, Cria cria) {
    if (!referencia) {
        referencia = cria();
        referencia->setAttribute(Qt::WA_DeleteOnClose);
    }
    referencia->exec();
}

// A group of radio buttons read and set by item index, -1 for none.
class TGrupoOpcoes : public QGroupBox {
    Q_OBJECT
public:
    TGrupoOpcoes(const QString& legenda, const QStringList& itens, int colunas, QWidget* parent);
    int ItemIndex() const;
    void SetItemIndex(int indice); // outside the items: none chosen
    QRadioButton* Item(int i) const { return m_itens.at(i); }
    int Count() const { return static_cast<int>(m_itens.size()); }

private:
    QButtonGroup* m_grupo;
    std::vector<QRadioButton*> m_itens;
};

// The grids' query model: captions for the listed fields, amounts shown as
// "1.234,56", dates as "dd/MM/yyyy", and, when asked, rows coloured by
// their "Situacao" ("INATIVA" red, "ATIVA" black).
class TModeloConsulta : public QSqlQueryModel {
    Q_OBJECT
public:
    using QSqlQueryModel::QSqlQueryModel;
    QStringList CamposMoeda;
    bool CorPorSituacao = false;
    QVariant data(const QModelIndex& item, int role = Qt::DisplayRole) const override;
    bool Inativa(int linha) const;
};

// Draws a selected row of a coloured grid on red (inactive) or blue.
class TDelegadoSituacao : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// A read-only grid of whole rows over `modelo`.
QTableView* NovaGrade(QWidget* parent, TModeloConsulta* modelo);

// Shows a query in a grid: only the listed fields, in their order, under
// their captions.
void MostraConsulta(QTableView* grade, TModeloConsulta* modelo, QSqlQuery&& consulta,
                    const std::vector<std::pair<QString, QString>>& colunas);

// The search windows: an upper-case search text searched again at every
// change, Enter in it moves to the grid and searches (a message when
// nothing is found), "Buscar" searches (its own message), and a character
// key in the grid copies the current row into the register window and
// closes the search window.
class TJanelaBusca : public QDialog {
    Q_OBJECT
public:
    struct TTextos {
        QString legenda;
        QString rotulo;
        QString nadaNoEnter;  // nothing found after Enter in the search text
        QString nadaNoBuscar; // nothing found by "Buscar"
    };
    TJanelaBusca(QWidget* parent, const TTextos& textos, std::vector<std::pair<QString, QString>> colunas);

    QLabel* Label1;
    QLineEdit* txt_pesquisa;
    QPushButton* btn_buscar;
    QTableView* DBGrid1;
    TModeloConsulta* Modelo;

    // Runs the search with the current text; returns the rows found.
    int Pesquisa();
    // The character-key action of the grid: copies the current row (none
    // when the result is empty) and closes.
    void EscolheLinha();

protected:
    virtual QSqlQuery Consulta(const QString& texto) = 0;
    // `registro` is null when the result has no row.
    virtual void CopiaLinha(const QSqlRecord* registro) = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buscarClick();
    TTextos m_textos;
    std::vector<std::pair<QString, QString>> m_colunas;
};

} // namespace registers
