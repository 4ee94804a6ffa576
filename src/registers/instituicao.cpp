/*
 * Checks, stores, deletes and searches the rows of sped_instituicao_financeira over the one
 * connection in m_db. The document check and the empty-field check hand back an outcome or a
 * message instead of throwing, and Grava runs neither, so a caller that wants them enforced calls
 * them first. A search returns a live query; DoRegistro turns its current record into a
 * TInstituicao, whose ID later decides between update and insert. Codes held as text become
 * integers before a statement is run, so a malformed one throws with the table untouched.
 */
#include "instituicao.h"

#include "consultas.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "sped/txt/validators.h"

#include <QSqlRecord>

namespace registers {

TChecagemDocumento ChecaDocumento(const QString& texto) {
    if (texto.isEmpty())
        return TChecagemDocumento::Vazio;
    // The length is tested on the raw text, punctuation included: "123.456.789-09" has 14
    // characters, so it is treated as a CNPJ candidate and ends as NaoNumerico, not as a CPF.
    if (texto.size() != 14 && texto.size() != 11)
        return TChecagemDocumento::TamanhoInvalido;
    // Filtering and comparing finds a character outside the permitted set: "123.456.789" has 11
    // characters, loses its two dots and no longer equals the text.
    const QString caracteres = texto.size() == 14 ? platform::CNPJAlfanumerico(texto) : platform::OnlyNumber(texto);
    if (caracteres != texto)
        return TChecagemDocumento::NaoNumerico;
    if (texto.size() == 14)
        return sped::DigitosCNPJConferem(texto) ? TChecagemDocumento::Valido : TChecagemDocumento::CnpjInvalido;
    return sped::DigitosCPFConferem(texto) ? TChecagemDocumento::Valido : TChecagemDocumento::CpfInvalido;
}

QString MensagemDocumento(TChecagemDocumento c) {
    switch (c) {
    case TChecagemDocumento::CnpjInvalido:
        return QStringLiteral("Atenção! CNPJ inválido...... por favor verificar");
    case TChecagemDocumento::CpfInvalido:
        return QStringLiteral("Atenção! CPF inválido......por favor verificar");
    case TChecagemDocumento::TamanhoInvalido:
        return QStringLiteral("O CPF tem 11 nº e CNPJ tem 14 nº. Prencha com números");
    case TChecagemDocumento::NaoNumerico:
        return QStringLiteral("Atenção! é permitido apenas numeros nesse campo");
    // The two outcomes without a message are listed instead of a default, so a compiler that
    // checks switches can point out an enumerator added later.
    case TChecagemDocumento::Vazio:
    case TChecagemDocumento::Valido:
        break;
    }
    return {};
}

QString TCadastroInstituicao::Valida(const TInstituicao& i) {
    // The order of this table is the order in which empty fields are reported, one per call. ID
    // and Situacao are not in it.
    const std::pair<const QString*, const char*> campos[] = {
        {&i.Nome, "Atenção! Nome Razão Social está em branco"},
        {&i.CNPJ, "Atenção! CNPJ/CPF está em branco"},
        {&i.Endereco, "Atenção! Endereço está em branco"},
        {&i.Numero, "Atenção! número está em branco"},
        {&i.Bairro, "Atenção! bairro está em branco"},
        {&i.Cidade, "Atenção! cidade está em branco"},
        {&i.UF, "Atenção! uf está em branco"},
        {&i.CodMunicipio, "Atenção! cód. município está em branco"},
    };
    for (const auto& [texto, mensagem] : campos)
        if (texto->isEmpty())
            return QString::fromUtf8(mensagem);
    return {};
}

namespace {

// Empty text, "12a" and numbers outside the range of int all fail the conversion and throw, so no
// zero is stored in their place.
QVariant inteiro(const QString& texto) {
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return n;
}

} // namespace

void TCadastroInstituicao::Grava(const TInstituicao& i) const {
    // Values are matched to placeholders by position, so this list, the update and the insert must
    // keep the same column order.
    QVariantList valores = {
        i.CNPJ,   i.Nome,   i.Situacao, QStringLiteral("VENDA"), inteiro(i.CodMunicipio), i.Endereco, i.Bairro,
        i.Numero, i.Cidade, i.UF};
    const QString acao = QStringLiteral("A instituição financeira \"%1\" não foi gravada").arg(i.Nome);
    if (!i.ID.isEmpty()) {
        // The code goes last because ID is the final placeholder of the update; the insert takes
        // the list without it.
        valores << inteiro(i.ID);
        NoRegistro(acao, QString(), [&] {
            return Executa(
                m_db,
                QStringLiteral("update sped_instituicao_financeira set CNPJ =:CNPJ, Nome =:Nome, Situacao =:Situacao, "
                               "Tipo =:Tipo, CodMunicipio =:CodMunicipio, Endereco =:Endereco, Bairro =:Bairro, "
                               "Numero =:Numero, Cidade =:Cidade, UF =:UF where ID =:ID"),
                valores);
        });
    } else {
        NoRegistro(acao, QString(), [&] {
            return Executa(
                m_db,
                QStringLiteral("INSERT INTO sped_instituicao_financeira (CNPJ, Nome, Situacao, Tipo, CodMunicipio, "
                               "Endereco, Bairro, Numero, Cidade, UF) VALUES (:CNPJ, :Nome, :Situacao, :Tipo, "
                               ":CodMunicipio, :Endereco, :Bairro, :Numero, :Cidade, :UF)"),
                valores);
        });
    }
}

void TCadastroInstituicao::Exclui(const QString& id) const {
    if (id.isEmpty())
        return;
    // Converted ahead of NoRegistro, so a bad code throws before the deletion is attempted.
    const QVariant chave = inteiro(id);
    NoRegistro(QStringLiteral("A instituição financeira de código %1 não foi excluída").arg(id), QString(), [&] {
        return Executa(m_db, QStringLiteral("delete from sped_instituicao_financeira where ID =:ID"), {chave});
    });
}

QSqlQuery TCadastroInstituicao::Busca(const QString& texto) const {
    const QVariantMap params{{QStringLiteral("cliente"), Prefixo(texto)}};
    const QString select = QStringLiteral("Select * from sped_instituicao_financeira ");
    // The parenthesis stays open so that the second search can add the CNPJ condition inside the
    // same group. The cast lets LIKE compare a numeric code by prefix, and 11 characters hold the
    // longest 32-bit integer with its sign.
    const QString porNomeOuCodigo =
        QStringLiteral("Where (Nome like :cliente or TRIM(CAST(ID AS CHAR(11))) like :cliente");
    const QString ordem = QStringLiteral(" ORDER BY ID ASC");
    QSqlQuery q = Abre(m_db, select + porNomeOuCodigo + QLatin1Char(')') + ordem, params);
    // Testing for a row moves the query onto it; without the step back, a caller looping with
    // next() would skip the first match.
    if (q.first()) {
        q.seek(-1); // before the first row again
        return q;
    }
    return Abre(m_db, select + porNomeOuCodigo + QStringLiteral(" or CNPJ like :cliente)") + ordem, params);
}

TInstituicao TCadastroInstituicao::DoRegistro(const QSqlRecord& r) {
    auto t = [&](const char* c) { return platform::TextoDoCampo(r.value(QLatin1String(c))); };
    TInstituicao i;
    i.ID = t("ID");
    i.Nome = t("Nome");
    i.CNPJ = t("CNPJ");
    i.Situacao = t("Situacao");
    i.Endereco = t("Endereco");
    i.Numero = t("Numero");
    i.Bairro = t("Bairro");
    i.Cidade = t("Cidade");
    i.UF = t("UF");
    i.CodMunicipio = t("CodMunicipio");
    return i;
}

std::vector<TInstituicaoAtiva> TCadastroInstituicao::Ativas() const {
    QSqlQuery q = Abre(m_db,
                       QStringLiteral("SELECT ID, CNPJ, Nome FROM sped_instituicao_financeira WHERE "
                                      "Situacao = :ATIVA ORDER BY ID"),
                       QVariantList{QStringLiteral("ATIVA")});
    std::vector<TInstituicaoAtiva> r;
    // Columns are read by position in the select: 2 is Nome and 1 is CNPJ, the order of the
    // members of TInstituicaoAtiva.
    while (q.next())
        r.push_back({platform::TextoDoCampo(q.value(2)), platform::TextoDoCampo(q.value(1))});
    return r;
}

int TCadastroInstituicao::ContaAtivas() const {
    QSqlQuery q =
        Abre(m_db, QStringLiteral("SELECT COUNT(ID) FROM sped_instituicao_financeira WHERE Situacao = :ATIVA"),
             QVariantList{QStringLiteral("ATIVA")});
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace registers
