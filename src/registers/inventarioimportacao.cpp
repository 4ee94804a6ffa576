// The closing-inventory import. Whatever the source, the rows are converted
// and checked first, and the deletion the user asked for and every insert
// run in one transaction: the stored inventory is replaced or added to as a
// whole, or stays as it was.

#include "inventarioimportacao.h"

#include "consultas.h"
#include "platform/currency.h"
#include "platform/ui.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <limits>
#include <new>

namespace registers {

namespace {

// `oQue` says what the statement does ("ler os produtos e seus movimentos").
void prepara(QSqlQuery& q, const QString& sql, const QString& oQue) {
    // Qt reports a failed prepare by returning false; throwing instead takes the failure to the
    // import's catch blocks and leaves an open transaction uncommitted.
    if (!q.prepare(sql))
        throw platform::Exception(QStringLiteral("Não foi possível %1: %2").arg(oQue, MotivoDoBanco(q.lastError())));
}

void executa(QSqlQuery& q, const QString& oQue) {
    if (!q.exec())
        throw platform::Exception(QStringLiteral("Não foi possível %1: %2").arg(oQue, MotivoDoBanco(q.lastError())));
}

// A null text would be stored as NULL; the inventory keeps empty texts.
QString texto(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

// The reason shown under the import's error; `arquivo` names the workbook
// being read, if any.
QString motivo(const std::exception& e, const QString& arquivo = QString()) {
    // The platform's own exceptions are tried first because their message is already a QString,
    // while what() has to be decoded from the local 8-bit encoding.
    if (const auto* p = dynamic_cast<const platform::Exception*>(&e))
        return p->message();
    const QString texto = QString::fromLocal8Bit(e.what());
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return arquivo.isEmpty() ? QStringLiteral("Memória insuficiente para concluir a importação (%1).").arg(texto)
                                 : QStringLiteral("Memória insuficiente para ler a pasta de trabalho \"%1\" (%2).")
                                       .arg(arquivo, texto);
    return QStringLiteral("Falha inesperada na importação: %1").arg(texto);
}

// A value shown in a message as the database gave it.
QString textoDoBanco(double v) {
    // Fixed notation with four decimals, independent of the regional settings: -1.5 is shown as
    // "-1.5000".
    return QString::number(v, 'f', 4);
}

const QString kLeitura = QStringLiteral("ler os produtos e seus movimentos de estoque");

// The sums of quantities go through the fixed-point stock: past its range
// they cannot be subtracted.
constexpr double kMaiorSoma = 922337203685477.0;

// Cells holding only blanks count as empty, so a row with stray spaces is skipped rather than
// refused for its missing date.
bool linhaVazia(const TGradeTexto& grade, int linha) {
    for (int c = 0; c < grade.ColCount(); ++c)
        if (!grade.Cells(c, linha).trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

// Blank and unreadable texts both give an invalid date; LinhasDaGrade looks at the text itself to
// tell them apart. The format comes from the same function the sheet reader's dates follow, so the
// year is expected with four digits.
QDate DataDaPlanilha(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QDate();
    // "dd" and "MM" of the short format also read one digit.
    static const QRegularExpression dia(QStringLiteral("(?<!d)dd(?!d)"));
    // The lookarounds match exactly two letters, leaving names such as "MMM" or "dddd" alone.
    // "dd/MM/yyyy" becomes "d/M/yyyy", which reads "5/3/2024".
    static const QRegularExpression mes(QStringLiteral("(?<!M)MM(?!M)"));
    QString formato = FormatoDataPlanilha();
    formato.replace(dia, QStringLiteral("d"));
    formato.replace(mes, QStringLiteral("M"));
    return QLocale().toDate(t, formato);
}

QString ProblemaDoValor(double valor, double maior, const QString& nome, const QString& texto) {
    // This test has to come first: NaN compares false with everything, so it would pass both range
    // checks below. The limit itself is accepted, and an empty result means the value can be
    // stored.
    if (!std::isfinite(valor))
        return QStringLiteral("%1 \"%2\" não é um número válido").arg(nome, TrechoDoValor(texto));
    if (valor < 0)
        return QStringLiteral("%1 \"%2\" tem valor negativo").arg(nome, TrechoDoValor(texto));
    if (valor > maior)
        return QStringLiteral("%1 \"%2\" passa do maior valor que o inventário guarda (%3)")
            .arg(nome, TrechoDoValor(texto), QLocale().toString(maior, 'f', 4));
    return {};
}

bool NumeroDaPlanilha(const QString& texto, double& valor) {
    QLocale local;
    // Where the comma is the decimal separator and the point groups thousands, "1.234" would
    // otherwise be read as 1234; with this option it is refused, while "1,5" still gives 1.5.
    local.setNumberOptions(local.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = local.toDouble(texto.trimmed(), &ok);
    // Texts such as "inf" or "nan" can convert successfully, hence the second test. On failure
    // `valor` keeps what it had.
    if (!ok || !std::isfinite(v))
        return false;
    valor = v;
    return true;
}

// Without a progress object the pointer goes to the member m_semAcompanhamento, so the methods use
// m_acomp without testing for null. An object passed in must outlive this one.
TImportacaoInventario::TImportacaoInventario(QSqlDatabase conexao, platform::TBancoTransacional& transacoes,
                                             int codLoja, platform::TAcompanhamento* acompanhamento)
    : m_db(std::move(conexao)), m_transacoes(transacoes), m_codLoja(codLoja),
      m_acomp(acompanhamento ? acompanhamento : &m_semAcompanhamento) {}

// Only an explicit Yes asks for deletion. The answer is merely carried along as `excluir` until
// Grava acts on it, so a source that fails to read deletes nothing.
bool TImportacaoInventario::perguntaExclusao() const {
    return platform::UI().messageBox(Pergunta, Titulo, platform::UserInterface::Icon::Question,
                                     platform::UserInterface::Buttons::YesNo) == platform::UserInterface::Answer::Yes;
}

// The progress is hidden before the message opens, so it does not stay on screen while the user
// reads the failure.
void TImportacaoInventario::falha(const QString& erro, const QString& razao) const {
    m_acomp->EscondeProgresso();
    platform::ShowMessage(erro + QLatin1Char('\n') + razao);
}

// The last step of both sources. An exception in Grava has already left its transaction
// uncommitted by the time it is caught here, and it becomes a message and a false result.
bool TImportacaoInventario::conclui(const std::vector<TLinhaInventario>& linhas, bool excluir, const QString& erro) {
    try {
        Grava(linhas, excluir);
    } catch (const std::exception& e) {
        falha(erro, motivo(e));
        return false;
    }
    m_acomp->EscondeProgresso();
    platform::ShowMessage(MensagemSucesso);
    return true;
}

bool TImportacaoInventario::ImportaExcel() {
    const bool excluir = perguntaExclusao();
    const QString arquivo = platform::UI().openFile(QString(), QString(), FiltroArquivo);
    // Cancelling the file choice ends the import without a message, even after a Yes to the
    // deletion.
    if (arquivo.isEmpty())
        return false;
    std::vector<TLinhaInventario> linhas;
    try {
        TGradeTexto grade;
        TImportExcel leitor;
        leitor.ExcelFile = arquivo;
        // The limit must cover grid columns 0 to 5, which LinhasDaGrade reads; columns past it are
        // not loaded.
        leitor.Colunas = ColunasDaPlanilha;
        leitor.ExcelParaStringGrid(grade, m_acomp);
        // Conversion sits inside the same try as the reading, so a bad row is reported like an
        // unreadable workbook and nothing is written.
        linhas = LinhasDaGrade(grade);
    } catch (const std::exception& e) {
        falha(ErroExcel, motivo(e, QFileInfo(arquivo).fileName()));
        return false;
    }
    return conclui(linhas, excluir, ErroExcel);
}

bool TImportacaoInventario::ImportaBanco(const QDate& dia) {
    const bool excluir = perguntaExclusao();
    std::vector<TLinhaInventario> linhas;
    try {
        linhas = EstoqueNoDia(dia);
    } catch (const std::exception& e) {
        falha(ErroBanco, motivo(e));
        return false;
    }
    return conclui(linhas, excluir, ErroBanco);
}

std::vector<TLinhaInventario> TImportacaoInventario::LinhasDaGrade(const TGradeTexto& grade) {
    std::vector<TLinhaInventario> linhas;
    // Grid row 0 holds the headings and is passed over. The first bad row throws, so the caller
    // gets either every filled row or none.
    for (int k = 1; k < grade.RowCount(); ++k) {
        if (linhaVazia(grade, k))
            continue;
        // Grid rows count from 0 and sheet rows from 1: k = 1 is reported as "Linha 2". Skipped
        // blank rows still count, so the number matches what the user sees in the sheet.
        const auto erro = [k](const QString& razao) {
            return ELinhaInventario(QStringLiteral("Linha %1 da planilha: %2").arg(k + 1).arg(razao));
        };
        // Checks run from empty to unreadable to out of range, so each has its own message: "abc"
        // stops at the conversion, while "-3" converts and is then refused as negative.
        const auto numero = [&](int coluna, const QString& nome, const QString& vazio, double maior) {
            double v = 0;
            const QString t = grade.Cells(coluna, k);
            if (t.trimmed().isEmpty())
                throw erro(vazio);
            if (!NumeroDaPlanilha(t, v))
                throw erro(QStringLiteral("%1 \"%2\" não é um número válido").arg(nome, TrechoDoValor(t)));
            if (const QString problema = ProblemaDoValor(v, maior, nome, t); !problema.isEmpty())
                throw erro(problema);
            return v;
        };
        TLinhaInventario l;
        const QString data = grade.Cells(0, k);
        l.Datainventario = DataDaPlanilha(data);
        if (data.trimmed().isEmpty())
            throw erro(QStringLiteral("a data está vazia"));
        if (!l.Datainventario.isValid())
            throw erro(QStringLiteral("a data \"%1\" não é válida").arg(TrechoDoValor(data)));
        // The blanks are trimmed for the test only; the code is stored exactly as the cell shows
        // it.
        l.CodProduto = texto(grade.Cells(1, k));
        if (l.CodProduto.trimmed().isEmpty())
            throw erro(QStringLiteral("o código do produto está vazio"));
        l.Descricao = texto(grade.Cells(2, k));
        l.Valorcusto =
            numero(3, QStringLiteral("o custo unitário"), QStringLiteral("o custo unitário está vazio"), MaiorCusto);
        // With the largest double as its limit, a quantity is in effect checked only for being
        // finite and not negative.
        l.Proestoque = numero(4, QStringLiteral("a quantidade"), QStringLiteral("a quantidade está vazia"),
                              std::numeric_limits<double>::max());
        l.UNIDADE = texto(grade.Cells(5, k));
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// The query stacks one row per active product, with zero sums, on one row per movement line, with
// null descriptions, and groups them by code. MAX ignores the nulls, so the product's texts
// survive, and HAVING drops codes that have movements but no selected product. A product without
// movements still comes out, with stock 0. Entries of 10 and 4 and an exit of 3 give sums 14 and
// 3, hence a stock of 11.
std::vector<TLinhaInventario> TImportacaoInventario::EstoqueNoDia(const QDate& dia) const {
    QSqlQuery q(m_db);
    // The rows are read once, in order, so the driver need not keep those already passed.
    q.setForwardOnly(true);
    // One pass over the products and one over the movement lines, grouped
    // by product in a single sort: joining the movements' sums to the
    // products instead would have the engine rescan the movements per
    // product (Firebird joins an outer derived table by nested loops).
    prepara(q,
            QStringLiteral(
                "SELECT t.cdmrc, MAX(t.descrmerc), MAX(t.custo), MAX(t.descrund), SUM(t.entradas), "
                "SUM(t.saidas) FROM ("
                "SELECT m.cdmrc AS cdmrc, 1 AS produto, m.descrmerc AS descrmerc, m.custo AS custo, "
                "u.descrund AS descrund, CAST(0 AS DECIMAL(18,4)) AS entradas, CAST(0 AS DECIMAL(18,4)) AS saidas "
                "FROM mercad m LEFT JOIN unidade u ON u.cdund = m.cdund "
                "WHERE m.status = :ATIVO AND m.tipoproduto = :PRODUTO "
                "UNION ALL "
                "SELECT l.cdmrc, 0, NULL, NULL, NULL, "
                "CASE WHEN mv.e_s = :ENTRADA THEN ABS(l.quantidade) ELSE 0 END, "
                "CASE WHEN mv.e_s = :SAIDA THEN ABS(l.quantidade) ELSE 0 END "
                "FROM lancamovim l JOIN movim mv ON mv.cdmovim = l.cdmovim "
                "WHERE l.lojaorg = :LOJAORG AND l.DtMvMrc <= CAST(:DIA AS DATE)"
                ") t GROUP BY t.cdmrc HAVING MAX(t.produto) = 1 ORDER BY t.cdmrc"),
            kLeitura);
    // The direction comes from e_s alone; the query takes the absolute quantity, so its sign does
    // not matter.
    q.bindValue(QStringLiteral(":ENTRADA"), QStringLiteral("E"));
    q.bindValue(QStringLiteral(":SAIDA"), QStringLiteral("S"));
    // The store is compared as text with two zeros in front: store 1 is looked up as "001".
    q.bindValue(QStringLiteral(":LOJAORG"), QStringLiteral("00") + QString::number(m_codLoja));
    // The day travels as ISO text for the cast in the query. An invalid day is bound as null, and
    // since no comparison with null is true, no movement is then counted.
    q.bindValue(QStringLiteral(":DIA"), dia.isValid() ? QVariant(dia.toString(QStringLiteral("yyyy-MM-dd")))
                                                      : QVariant(QMetaType::fromType<QString>()));
    q.bindValue(QStringLiteral(":ATIVO"), QStringLiteral("A"));
    q.bindValue(QStringLiteral(":PRODUTO"), QStringLiteral("P"));
    executa(q, kLeitura);
    std::vector<TLinhaInventario> linhas;
    while (q.next()) {
        TLinhaInventario l;
        l.Datainventario = dia;
        l.CodProduto = texto(q.value(0).toString());
        l.Descricao = texto(q.value(1).toString());
        l.Valorcusto = q.value(2).toDouble();
        l.UNIDADE = texto(q.value(3).toString());
        const double entradas = q.value(4).toDouble();
        const double saidas = q.value(5).toDouble();
        const struct {
            double valor;
            double maior;
            QString nome;
        } valores[] = {{l.Valorcusto, MaiorCusto, QStringLiteral("o custo (mercad.custo)")},
                       {entradas, kMaiorSoma, QStringLiteral("a soma das entradas (lancamovim.quantidade)")},
                       {saidas, kMaiorSoma, QStringLiteral("a soma das saídas (lancamovim.quantidade)")}};
        // The sums must pass this check before fromDouble below, because the fixed-point type
        // cannot hold values past kMaiorSoma. One product out of range ends the whole reading.
        for (const auto& v : valores)
            if (const QString problema = ProblemaDoValor(v.valor, v.maior, v.nome, textoDoBanco(v.valor));
                !problema.isEmpty())
                throw ELinhaInventario(QStringLiteral("Produto \"%1\": %2").arg(l.CodProduto, problema));
        // Sums of four-decimal quantities, subtracted exactly.
        const platform::Currency estoque =
            platform::Currency::fromDouble(entradas) - platform::Currency::fromDouble(saidas);
        // More exits than entries would give a negative stock, which is stored as zero: 5 in and 8
        // out gives 0, not -3.
        l.Proestoque = estoque > platform::Currency() ? estoque.toDouble() : 0.0;
        linhas.push_back(std::move(l));
    }
    return linhas;
}

void TImportacaoInventario::Grava(const std::vector<TLinhaInventario>& linhas, bool excluirAnteriores) {
    // Opened before the deletion, so that an exception from any statement below leaves the method
    // without reaching Commit. The statements run on m_db, so m_transacoes has to govern that same
    // connection.
    platform::TTransacao transacao(m_transacoes);
    {
        if (excluirAnteriores) {
            QSqlQuery d(m_db);
            const QString oQue = QStringLiteral("excluir o inventário já gravado");
            // There is no where clause: the deletion covers the whole table, whatever the store or
            // date.
            prepara(d, QStringLiteral("DELETE FROM sped_inventariofiscal"), oQue);
            executa(d, oQue);
        }
        QSqlQuery q(m_db);
        prepara(q,
                QStringLiteral("INSERT INTO sped_inventariofiscal (Datainventario, CodProduto, Descricao, "
                               "Valorcusto, Proestoque, CodLoja_Inventario, UNIDADE) VALUES (:Datainventario, "
                               ":CodProduto, :Descricao, :Valorcusto, :Proestoque, :CodLoja_Inventario, :UNIDADE)"),
                QStringLiteral("gravar o inventário"));
        // The insert is prepared once and rebound for each row. With no rows the loop is skipped,
        // and the commit keeps just the deletion, if one was asked for.
        m_acomp->MostraProgresso(static_cast<int>(linhas.size()));
        for (const TLinhaInventario& l : linhas) {
            // Pending window events run between inserts so the screen keeps responding; the
            // transaction is still open while they do.
            m_acomp->ProcessaEventos();
            q.bindValue(QStringLiteral(":Datainventario"), l.Datainventario);
            q.bindValue(QStringLiteral(":CodProduto"), l.CodProduto);
            q.bindValue(QStringLiteral(":Descricao"), l.Descricao);
            q.bindValue(QStringLiteral(":Valorcusto"), l.Valorcusto);
            q.bindValue(QStringLiteral(":Proestoque"), l.Proestoque);
            // The store comes from this object, not from the row, so every row of one import goes
            // to the same store.
            q.bindValue(QStringLiteral(":CodLoja_Inventario"), m_codLoja);
            q.bindValue(QStringLiteral(":UNIDADE"), l.UNIDADE);
            // Not sent through executa, so that the message can name the product whose row failed.
            if (!q.exec())
                throw platform::Exception(QStringLiteral("O produto \"%1\" não pôde ser gravado no inventário: %2")
                                              .arg(TrechoDoValor(l.CodProduto), MotivoDoBanco(q.lastError())));
            m_acomp->AvancaProgresso();
        }
    }
    // Both queries went out of scope with the block above, so neither statement is still open when
    // the transaction is committed.
    transacao.Commit();
}

} // namespace registers
