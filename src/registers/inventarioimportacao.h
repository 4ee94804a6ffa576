#pragma once

// The closing-inventory import: the rows of sped_inventariofiscal that block
// H of the EFD ICMS/IPI file reports, from the first sheet of a workbook or
// from the back-office products and their stock movements up to a day. The
// inventory window reads its date field and calls this class.

#include "importexcel.h"

#include "platform/acompanhamento.h"
#include "platform/errors.h"
#include "platform/transacao.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace registers {

// One row of sped_inventariofiscal (the store comes from the import).
struct TLinhaInventario {
    QDate Datainventario;
    QString CodProduto;
    QString Descricao;
    double Valorcusto = 0;
    double Proestoque = 0;
    QString UNIDADE;
};

// A sheet row that cannot become an inventory row: its sheet row number and
// the reason.
class ELinhaInventario : public platform::Exception {
public:
    using Exception::Exception;
};

class TImportacaoInventario {
public:
    // `conexao` is the open connection of `transacoes` (the data module's);
    // the import writes the rows of store `codLoja`.
    TImportacaoInventario(QSqlDatabase conexao, platform::TBancoTransacional& transacoes, int codLoja,
                          platform::TAcompanhamento* acompanhamento = nullptr);

    // The workbook import: the question whether to delete the stored
    // inventory, the file dialog, the sheet read into a grid and its rows from
    // grid row 1 on (all-empty rows skipped), then the rows stored. True when
    // they were stored, and the success message shown. A cancelled dialog
    // ends without a message. An unreadable workbook, a bad cell or a
    // database error shows ErroExcel with the reason on a second line and
    // changes nothing.
    bool ImportaExcel();
    // The back-office import for the day `dia`: every active product with its
    // stock on that day (EstoqueNoDia); messages as ImportaExcel, with
    // ErroBanco.
    bool ImportaBanco(const QDate& dia);

    // The rows of a grid: row 0 is the header; columns date, code,
    // description, unit cost, quantity, unit; date and numbers by the
    // regional settings. Throws ELinhaInventario for the first bad row: an
    // empty date, code, cost or quantity, a text that is no date or number,
    // a cost or quantity that is negative, not finite or past its column
    // (ProblemaDoValor).
    static std::vector<TLinhaInventario> LinhasDaGrade(const TGradeTexto& grade);
    // Every product of `mercad` with status "A" and type "P", in code order:
    // unit cost, unit text (empty without a unit row) and the stock on `dia`
    // of this store, max(0, entries - exits) of its movement lines up to that
    // day (one query for all products, one pass over the movement lines).
    // A cost or a sum of movements that cannot be stored throws
    // ELinhaInventario naming the product, the column and the value.
    std::vector<TLinhaInventario> EstoqueNoDia(const QDate& dia) const;
    // In one transaction: the whole inventory deleted when `excluirAnteriores`
    // (every store and date), then every row inserted for this store. Any
    // error rolls it all back and is thrown on.
    void Grava(const std::vector<TLinhaInventario>& linhas, bool excluirAnteriores);

    // The question, its caption, the dialog's filter and the messages.
    inline static const QString Pergunta = QStringLiteral("Deseja excluir o inventário já gerado no sistema?");
    inline static const QString Titulo = QStringLiteral("QUORIX SPED");
    inline static const QString FiltroArquivo = QStringLiteral("Arquivo EXCEL|*.xlsx||*.*");
    inline static const QString MensagemSucesso = QStringLiteral("Processo concluido! produtos importado com sucesso");
    inline static const QString ErroExcel = QStringLiteral("Erro ao importar planilha Excel");
    inline static const QString ErroBanco = QStringLiteral("Erro ao importar banco de dados de produtos.");

    // The workbook's columns the import reads (A to F); the reader keeps no other.
    static constexpr int ColunasDaPlanilha = 6;
    // The largest unit cost Valorcusto, NUMERIC(15,4), holds.
    static constexpr double MaiorCusto = 99999999999.9999;

private:
    bool perguntaExclusao() const;
    // Stores the rows and shows the outcome: ok or `erro` + the reason.
    bool conclui(const std::vector<TLinhaInventario>& linhas, bool excluir, const QString& erro);
    void falha(const QString& erro, const QString& motivo) const;

    QSqlDatabase m_db;
    platform::TBancoTransacional& m_transacoes;
    int m_codLoja;
    platform::TAcompanhamento m_semAcompanhamento;
    platform::TAcompanhamento* m_acomp;
};

// A date cell's text read by the regional short date (day and month with one
// or two digits, four-digit year); a null date when it is not one.
QDate DataDaPlanilha(const QString& texto);
// Why a unit cost or a quantity cannot be stored in a column whose largest
// value is `maior`: not finite, negative or larger; empty when it can.
// `nome` names the column ("o custo unitário") and `texto` shows the value
// as it was read (by its TrechoDoValor).
QString ProblemaDoValor(double valor, double maior, const QString& nome, const QString& texto);
// A number cell's text read by the regional settings (no grouping); false
// when it is not one.
bool NumeroDaPlanilha(const QString& texto, double& valor);

} // namespace registers
