/*
 * Moves a company between its sped_empresa row and a TEmpresa, with one column table steering the
 * work. DoRegistro fills the text and index hashes from that table, ColunasIguais compares two
 * companies by it, and Grava builds its SQL from the entries not marked retaguarda. Grava does not
 * call Valida, so the caller must do so first: a blank store code would otherwise be padded to
 * "000" and appended as number 0. An empty CODLOJA makes Grava append; a filled one makes it
 * update.
 */
#include "empresa.h"

#include "consultas.h"
#include "platform/errors.h"
#include "platform/strings.h"

#include <QSqlRecord>
#include <QStringList>

namespace registers {

using platform::Trim;

const QStringList& TiposTributacao() {
    static const QStringList tipos{QStringLiteral("Simples Nacional"), QStringLiteral("Lucro Real"),
                                   QStringLiteral("Lucro Presumido"), QStringLiteral("Outros")};
    return tipos;
}

QString NomeTributacao(int tributacao) {
    // QList::value returns an empty text for an index out of range, so -1 (no choice) needs no
    // check of its own.
    return TiposTributacao().value(tributacao);
}

const std::vector<TColunaEmpresa>& ColunasEmpresa() {
    using G = TGravacaoEmpresa;
    // Each name serves as hash key, SQL column and, when saved, placeholder, so it must match the
    // database column. An entry without the third value is one Grava writes.
    static const std::vector<TColunaEmpresa> colunas = {
        {"NOMERAZAOSOCIAL", G::Aparado, true},
        {"NOMEFANTASIA", G::Aparado, true},
        {"ENDERECO", G::Aparado, true},
        {"BAIRRO", G::Aparado, true},
        {"CEP", G::Aparado, true},
        {"NUMERO", G::Aparado, true},
        {"CIDADE", G::Aparado, true},
        {"UF", G::Aparado, true},
        {"FONELOJA", G::Aparado, true},
        {"CNPJ", G::Aparado, true},
        {"INSCESTADUAL", G::Aparado, true},
        {"TRIBUTACAO", G::Indice},
        {"CODMUNICIPIO", G::ComoDigitado, true},
        {"RAZAOSOCIALCONTABIL", G::Aparado, true},
        {"CPF_CNPJ_CONTABIL", G::Aparado, true},
        {"CRC_CONTABIL", G::Aparado, true},
        {"EMAIL_CONTABIL", G::Aparado, true},
        {"ENDERECO_CONTABIL", G::Aparado, true},
        {"BAIRRO_CONTABIL", G::Aparado, true},
        {"CEP_CONTABIL", G::Aparado, true},
        {"NUMERO_CONTABIL", G::Aparado, true},
        {"FONE_CONTABIL", G::Aparado, true},
        {"CIDADE_CONTABIL", G::Aparado, true},
        {"UF_CONTABIL", G::Aparado, true},
        {"CODMUNICIPIO_CONTABIL", G::Inteiro, true},
        {"CNPJ_CONTABIL", G::Aparado, true},
        {"TIPOCONTA_CONTABIL", G::Indice},
        {"NOME_CONTA_CONTABIL", G::Aparado},
        {"CODCONTA_CONTABIL", G::Aparado},
        {"TIPOPERFIL_SPED", G::Indice},
        {"GERAR_REGISTRO_1601_SPED", G::Indice},
        {"OBSERVACAO", G::Aparado},
        {"CODIGO_RECEITA_REGISTRO_E116", G::Aparado},
        {"COD_NATUREZARECEITA_REG_M410", G::Aparado},
        {"COD_NATUREZARECEITA_REG_M810", G::Aparado},
        {"CODIGO_RECEITA_REGISTRO_M205", G::Aparado},
        {"CODIGO_RECEITA_REGISTRO_M605", G::Aparado},
    };
    return colunas;
}

const QStringList& ColunasDaRetaguarda() {
    static const QStringList nomes = [] {
        QStringList n;
        for (const TColunaEmpresa& c : ColunasEmpresa())
            if (c.retaguarda)
                n << QLatin1String(c.coluna);
        return n;
    }();
    return nomes;
}

bool EhColunaDaRetaguarda(const QString& coluna) {
    return ColunasDaRetaguarda().contains(coluna);
}

namespace {

// Turns one column's entry into the value to bind, by its save mode. A name absent from the hashes
// gives an empty text, or -1 for an index.
QVariant valor(const TEmpresa& e, const TColunaEmpresa& c) {
    const QString nome = QLatin1String(c.coluna);
    switch (c.gravacao) {
    case TGravacaoEmpresa::Aparado:
        return Trim(e.textos.value(nome));
    case TGravacaoEmpresa::ComoDigitado:
        return e.textos.value(nome);
    case TGravacaoEmpresa::Indice:
        return e.indices.value(nome, -1);
    case TGravacaoEmpresa::Inteiro: {
        const QString t = Trim(e.textos.value(nome));
        if (t.isEmpty())
            return QVariant(QMetaType::fromType<int>());
        bool ok = false;
        const int n = t.toInt(&ok);
        if (!ok)
            throw platform::EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(t));
        return n;
    }
    }
    return {};
}

QString naoGravada(int cod) {
    return QStringLiteral("A empresa de código %1 não foi gravada").arg(cod);
}

} // namespace

QSet<QString> ColunasIguais(const TEmpresa& a, const TEmpresa& b) {
    QSet<QString> iguais;
    for (const TColunaEmpresa& c : ColunasEmpresa()) {
        const QString nome = QLatin1String(c.coluna);
        // Absent entries compare as -1 or as empty text, as they would be saved. Texts are
        // compared untrimmed, so "Rua A " and "Rua A" count as different.
        const bool igual = c.gravacao == TGravacaoEmpresa::Indice
                               ? a.indices.value(nome, -1) == b.indices.value(nome, -1)
                               : a.textos.value(nome) == b.textos.value(nome);
        if (igual)
            iguais.insert(nome);
    }
    return iguais;
}

TEmpresa TCadastroEmpresa::DoRegistro(const QSqlRecord& r) {
    TEmpresa e;
    e.CODLOJA = platform::TextoDoCampo(r.value(QStringLiteral("CODLOJA")));
    e.LOJAQUORIX = platform::TextoDoCampo(r.value(QStringLiteral("LOJAQUORIX")));
    for (const TColunaEmpresa& c : ColunasEmpresa()) {
        const QString nome = QLatin1String(c.coluna);
        // A NULL TRIBUTACAO therefore loads as 0, "Simples Nacional", and passes Valida; an update
        // keeps the stored NULL only if the column is in inalteradas.
        if (c.gravacao == TGravacaoEmpresa::Indice)
            e.indices[nome] = r.value(nome).toInt(); // a missing value reads as zero
        else
            e.textos[nome] = platform::TextoDoCampo(r.value(nome));
    }
    return e;
}

// The store code is bound as given, without the padding of LojaQuorixDoCodigo: "1" is not looked
// up as "001".
std::optional<TEmpresa> TCadastroEmpresa::Carrega(const QString& lojaQuorix) const {
    QSqlQuery q =
        Abre(m_db, QStringLiteral("SELECT * FROM sped_empresa where LojaQuorix =:LOJA"), QVariantList{lojaQuorix});
    if (!q.next())
        return std::nullopt;
    return DoRegistro(q.record());
}

QString TCadastroEmpresa::Valida(const TEmpresa& e) {
    if (e.LOJAQUORIX.isEmpty())
        return QStringLiteral("Atenção! campo Loja Quorix está em branco");
    if (e.indice("TRIBUTACAO") < 0)
        return QStringLiteral("Atenção! campo tipo de tributação da empresa");
    return {};
}

QString TCadastroEmpresa::LojaQuorixDoCodigo(const QString& codigo) {
    const QString t = Trim(codigo);
    // Pads but never cuts, and does not check for digits: "12" becomes "012", "1234" stays, and
    // "a" becomes "00a", which Grava then refuses as a number.
    return t.size() >= 3 ? t : QString(3 - t.size(), QLatin1Char('0')) + t;
}

TResultadoEmpresa TCadastroEmpresa::Grava(const TEmpresa& e, int* codLoja) const {
    QStringList colunas;
    QVariantList valores;
    for (const TColunaEmpresa& c : ColunasEmpresa()) {
        if (c.retaguarda)
            continue;
        // colunas and valores grow together, so position i in one belongs to position i in the
        // other; both branches below rely on it.
        colunas << QLatin1String(c.coluna);
        valores << valor(e, c);
    }

    if (!e.CODLOJA.isEmpty()) {
        bool ok = false;
        const int cod = Trim(e.CODLOJA).toInt(&ok);
        // A code that is no integer cannot name a row, so the database is not asked.
        if (!ok)
            return TResultadoEmpresa::NaoEncontrada;
        QStringList sets;
        QVariantList alterados;
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            // Only an update honours inalteradas; an append writes all the program's own settings.
            // With OBSERVACAO alone changed, the statement becomes SET OBSERVACAO = :OBSERVACAO
            // WHERE CODLOJA = :CODLOJA.
            if (e.inalteradas.contains(colunas.at(i)))
                continue;
            sets << colunas.at(i) + QStringLiteral(" = :") + colunas.at(i);
            alterados << valores.at(i);
        }
        // nothing changed: the statement still tells whether the row is there
        if (sets.isEmpty())
            sets << QStringLiteral("CODLOJA = CODLOJA");
        // The key goes last because values bind in order and its placeholder stands in the WHERE
        // clause.
        alterados << cod;
        const int n = NoRegistro(naoGravada(cod), QString(), [&] {
            return Executa(m_db,
                           QStringLiteral("UPDATE sped_empresa SET ") + sets.join(QStringLiteral(", ")) +
                               QStringLiteral(" WHERE CODLOJA = :CODLOJA"),
                           alterados);
        });
        if (n == 0)
            return TResultadoEmpresa::NaoEncontrada;
        if (codLoja)
            *codLoja = cod;
        return TResultadoEmpresa::Alterada;
    }

    // The typed code gives both keys: "7" becomes LOJAQUORIX "007" and CODLOJA 7.
    const QString lojaQuorix = LojaQuorixDoCodigo(e.LOJAQUORIX);
    bool ok = false;
    const int cod = lojaQuorix.toInt(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(e.LOJAQUORIX));
    // Both keys are checked because different texts can share a number: "0012" and "012" both give
    // CODLOJA 12.
    QSqlQuery conta =
        Abre(m_db, QStringLiteral("SELECT COUNT(*) FROM sped_empresa WHERE CODLOJA = :COD OR LOJAQUORIX = :LOJA"),
             QVariantList{cod, lojaQuorix});
    if (conta.next() && conta.value(0).toInt() > 0)
        return TResultadoEmpresa::CodigoEmUso;
    // Placeholders come from the same list as the column names, which keeps the two in step in the
    // INSERT.
    QStringList params;
    for (const QString& c : colunas)
        params << QLatin1Char(':') + c;
    // Another station may have stored the code since the check.
    NoRegistro(naoGravada(cod), QString::number(cod), [&] {
        // A repeated key is reported here with the code itself, since NoRegistro receives the
        // number; the update passes an empty one and gets the general text.
        return Executa(m_db,
                       QStringLiteral("INSERT INTO sped_empresa (CODLOJA, LOJAQUORIX, ") +
                           colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (:CODLOJA, :LOJAQUORIX, ") +
                           params.join(QStringLiteral(", ")) + QLatin1Char(')'),
                       QVariantList{cod, lojaQuorix} + valores);
    });
    // The caller's variable is set only after a successful write; the other results and exceptions
    // leave it untouched.
    if (codLoja)
        *codLoja = cod;
    return TResultadoEmpresa::Gravada;
}

int TCadastroEmpresa::Exclui(const QString& codLoja) const {
    bool ok = false;
    const int cod = Trim(codLoja).toInt(&ok);
    // Text that is no integer deletes nothing and returns 0, the same answer as for a key without
    // a row.
    if (!ok)
        return 0;
    return NoRegistro(QStringLiteral("A empresa de código %1 não foi excluída").arg(cod), QString(), [&] {
        return Executa(m_db, QStringLiteral("DELETE FROM sped_empresa WHERE CodLoja =:COD_LOJA"), {cod});
    });
}

QSqlQuery TCadastroEmpresa::Busca(const QString& texto) const {
    // Binding by name lets one pattern serve all three conditions. The number is compared as text,
    // so "1" finds stores 1, 10 and 12; an empty search becomes "%", which matches any value that
    // is not NULL.
    return Abre(m_db,
                QStringLiteral("SELECT * FROM sped_empresa where (NomeRazaoSocial like :EMPRESA  OR NomeFantasia like "
                               ":EMPRESA OR TRIM(CAST(CodLoja AS CHAR(11))) like :EMPRESA) ORDER BY CodLoja"),
                QVariantMap{{QStringLiteral("EMPRESA"), Prefixo(texto)}});
}

} // namespace registers
