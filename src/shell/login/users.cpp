/*
 * Stores the users of the access control through a data::Table, builds each statement around the
 * table's SQL name with every value bound, and applies the save and delete rules. read() and
 * values() convert between rows and UserRecord. The level and every permission column go through
 * the scrambler with the constructor's key, while the name and the password hash are stored as
 * they are. writtenColumns() and values() must list the same columns in the same order, because
 * insert and update pair them by position. The checks throw UserRefused at the first rule that
 * fails, before anything is written.
 */
#include "shell/login/users.h"

#include "common/scrambler.h"
#include "data/table.h"
#include "shell/login/passwordhash.h"

#include <QSqlQuery>

namespace shell {

namespace {

const QString kMsgSemNome = QStringLiteral("Por favor, Digite o Nome do Usuário!");
const QString kMsgSemNivel = QStringLiteral("Você precisa informar o Nivel do Usuário");
const QString kMsgSemSenha = QStringLiteral("Por favor, Digite uma Senha para o Usuário!");
const QString kMsgSenhasDiferentes = QStringLiteral("Senhas diferntes!");
const QString kMsgPrimeiroAdministrador =
    QStringLiteral("O 1º usuário obrigatóriamente tem que ter o Nível de Administrador!");
const QString kMsgSemAdministrador = QStringLiteral(
    "Não foi localizado nenhum usuário Cadastrado com Nível de Administrador. Favor mude o Nivel desse "
    "usuário "
    "para Administrador. É obrigatório que ao menos 1 usuário tenha o nìvel de Administrador!");
const QString kMsgNomeRepetido =
    QStringLiteral("Já existe um usuário cadastrado com esse nome, favor alterar!");
const QString kMsgUltimoAdministrador = QStringLiteral(
    "Esse é o único usuário com Nível de Administrador e não pode ser excluído. É obrigatório que ao menos 1 "
    "usuário tenha o nível de Administrador!");
const QString kMsgUsuarioLogado = QStringLiteral("Esse usuário está usando o programa agora e não pode ser "
                                                 "excluído. Para excluí-lo, entre com outro usuário.");

// Wraps each name in double quotes and joins them with commas, e.g. NomeUsu and Senha give
// "NomeUsu","Senha".
QString columnList(const QStringList& names)
{
    QStringList quoted;
    for (const auto& n : names)
        quoted << QLatin1Char('"') + n + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

QStringList writtenColumns()
{
    // This is the order values() produces: name, level, password hash, then the permissions. With
    // the twelve permissions that makes fifteen columns.
    QStringList cols = {QStringLiteral("NomeUsu"), QStringLiteral("NivelUsu"), QStringLiteral("Senha")};
    for (const auto& p : permissionFields())
        cols << p.field;
    return cols;
}

} // namespace

const QList<PermissionField>& permissionFields()
{
    // An entry's position fixes its column position in insert and update as well as in the
    // window's order. Three entries have the grey state and three have no lock image.
    static const QList<PermissionField> fields = {
        {"Bloq_CadBingo", "chk_cadBingo", "IMG_BLQ_CADASTRO", false},
        {"Bloq_Confer", "chk_conferencia", "IMG_BLQ_CONF", false},
        {"Bloq_GerarImp", "chk_GerImprimir", "IMG_BLQ_GERAR_IMPRIMIR", false},
        {"Bloq_Validar", "chk_Validador", "IMG_BLQ_VALIDAR", false},
        {"Bloq_CadRifa", "chk_Rifas", "IMG_BLQ_RIFA", false},
        {"Bloq_Bilhete", "chk_Ingresso", "IMG_BLQ_INGRESSO", false},
        {"Bloq_TelaSort", "chk_Sorteio", "img_blq_sorteio", false},
        {"Bloq_Caixa", "chk_caixa", "", true},
        {"Bloq_baixaCart", "chk_Baixa", "img_blq_baixa", true},
        {"Bloq_CadVend", "chk_CadVend", "img_blq_vendedores", true},
        {"Bloq_GerarEvento", "Chk_eventos", "", false},
        {"Bloq_ImportValid", "chk_Importar", "", false},
    };
    return fields;
}

UsersTable::UsersTable(data::Table& table, quint8 scramblerKey) : m_table(table), m_key(scramblerKey) {}

int UsersTable::count()
{
    return m_table.count();
}

UserRecord UsersTable::read(const QSqlRecord& row) const
{
    UserRecord u;
    u.id = row.value(QStringLiteral("AutoCodUsu")).toLongLong();
    u.nome = row.value(QStringLiteral("NomeUsu")).toString();
    u.nivel = common::unscrambleText(row.value(QStringLiteral("NivelUsu")).toByteArray(), m_key);
    u.senhaHash = row.value(QStringLiteral("Senha")).toString();
    for (const auto& p : permissionFields())
        u.permissoes.insert(p.field, common::unscrambleText(row.value(p.field).toByteArray(), m_key));
    return u;
}

QList<UserRecord> UsersTable::all()
{
    QList<UserRecord> users;
    // Ordered by AutoCodUsu, the order the users window's navigator walks.
    QSqlQuery q = m_table.exec(QStringLiteral("SELECT * FROM %1 ORDER BY AutoCodUsu").arg(m_table.sqlName()));
    while (q.next())
        users.append(read(q.record()));
    return users;
}

std::optional<UserRecord> UsersTable::find(const QString& nome)
{
    // When names repeat, the row with the lowest AutoCodUsu is returned.
    QSqlQuery q = m_table.exec(
        QStringLiteral("SELECT * FROM %1 WHERE NomeUsu=? ORDER BY AutoCodUsu LIMIT 1").arg(m_table.sqlName()),
        {nome});
    if (!q.next())
        return std::nullopt;
    return read(q.record());
}

std::optional<UserRecord> UsersTable::byId(qint64 id)
{
    QSqlQuery q =
        m_table.exec(QStringLiteral("SELECT * FROM %1 WHERE AutoCodUsu=?").arg(m_table.sqlName()), {id});
    if (!q.next())
        return std::nullopt;
    return read(q.record());
}

// exceptId keeps an edited user from counting against its own name; a new user passes 0.
int UsersTable::countNamed(const QString& nome, qint64 exceptId)
{
    // Two names that differ only by blanks at the ends look the same in every list.
    return m_table.count(QStringLiteral("TRIM(NomeUsu)=? AND AutoCodUsu<>?"), {nome.trimmed(), exceptId});
}

int UsersTable::countAdministrators(qint64 exceptId)
{
    // The column holds the scrambled level, so "Administrador" is scrambled with the same key
    // before it is bound and compared.
    return m_table.count(QStringLiteral("NivelUsu=? AND AutoCodUsu<>?"),
                         {common::scrambleText(kNivelAdministrador, m_key), exceptId});
}

QVariantList UsersTable::values(const UserRecord& user) const
{
    // Longer names are cut to kNomeWidth: a 45-character name is stored as its first 40
    // characters.
    QVariantList v = {user.nome.left(kNomeWidth), common::scrambleText(user.nivel, m_key), user.senhaHash};
    for (const auto& p : permissionFields())
        v << common::scrambleText(user.permissoes.value(p.field), m_key);
    return v;
}

qint64 UsersTable::insert(const UserRecord& user)
{
    const QStringList cols = writtenColumns();
    QStringList marks;
    // One placeholder per written column, fifteen with the current permission list, matching the
    // values bound.
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q = m_table.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(m_table.sqlName(), columnList(cols), marks.join(QLatin1Char(','))),
                               values(user));
    return q.lastInsertId().toLongLong();
}

void UsersTable::update(const UserRecord& user)
{
    QStringList sets;
    for (const auto& c : writtenColumns())
        sets << QLatin1Char('"') + c + QStringLiteral("\"=?");
    QVariantList params = values(user);
    // The id goes last, after the column values, for the WHERE placeholder.
    params << user.id;
    m_table.exec(QStringLiteral("UPDATE %1 SET %2 WHERE AutoCodUsu=?")
                     .arg(m_table.sqlName(), sets.join(QLatin1Char(','))),
                 params);
}

void UsersTable::remove(qint64 id)
{
    m_table.exec(QStringLiteral("DELETE FROM %1 WHERE AutoCodUsu=?").arg(m_table.sqlName()), {id});
}

void checkUserSave(const UserEdit& edit, UsersTable& users)
{
    using Focus = UserRefused::Focus;
    // A blank name would be a user nobody can tell apart in the login list.
    if (edit.nome.trimmed().isEmpty())
        throw UserRefused(kMsgSemNome, Focus::Nome);
    if (edit.nivel.isEmpty())
        throw UserRefused(kMsgSemNivel);

    // The boxes open empty: an edited user whose boxes stay empty keeps the stored password.
    // A new user, or one without a stored password, must get one.
    bool keepsPassword = false;
    if (!edit.inserting && edit.senha.isEmpty() && edit.repeticao.isEmpty()) {
        const auto stored = users.byId(edit.id);
        // If row edit.id is gone or its hash is empty, keepsPassword stays false and the empty
        // boxes are refused below.
        keepsPassword = stored && !stored->senhaHash.isEmpty();
    }
    if (!keepsPassword) {
        // A password made only of blanks is refused. The comparison with the repeat box that
        // follows is exact, blanks included.
        if (edit.senha.trimmed().isEmpty())
            throw UserRefused(kMsgSemSenha, Focus::Senha);
        if (edit.senha != edit.repeticao)
            throw UserRefused(kMsgSenhasDiferentes, Focus::Repeticao);
    }

    // These two rules keep an administrator. The first user made on an empty table may not be
    // Operador, and an edit that drops the administrator level is refused when no other row has
    // it. For example, if user 1 is the only administrator, changing user 1 to Operador finds 0
    // others.
    if (edit.primeiroUsuario && edit.nivel == kNivelOperador)
        throw UserRefused(kMsgPrimeiroAdministrador);

    // Some other user must stay an administrator, or nobody could manage the users again.
    if (!edit.inserting && edit.nivel != kNivelAdministrador && users.countAdministrators(edit.id) == 0)
        throw UserRefused(kMsgSemAdministrador);

    // When inserting, 0 is passed, so every stored row with the trimmed name counts.
    if (users.countNamed(edit.nome, edit.inserting ? 0 : edit.id) > 0)
        throw UserRefused(kMsgNomeRepetido, Focus::Nome);
}

qint64 saveUser(const UserEdit& edit, UsersTable& users)
{
    // Nothing is written unless every check passes, since the check throws first.
    checkUserSave(edit, users);
    UserRecord row;
    row.nome = edit.nome;
    row.nivel = edit.nivel;
    // A permission that the window did not hand over counts as refused, as an unticked box.
    for (const auto& p : permissionFields())
        row.permissoes.insert(p.field, edit.permissoes.value(p.field, QStringLiteral("0")));
    if (edit.inserting) {
        // A new user always gets the hash of the typed password, which the checks have made sure
        // is not blank.
        row.senhaHash = PasswordHash::hash(edit.senha);
        return users.insert(row);
    }
    row.id = edit.id;
    // Both boxes empty means the password is kept, so the stored hash is read again. If the row
    // has vanished, value_or gives an empty hash.
    if (edit.senha.isEmpty() && edit.repeticao.isEmpty())
        row.senhaHash = users.byId(edit.id).value_or(UserRecord{}).senhaHash;
    else
        row.senhaHash = PasswordHash::hash(edit.senha);
    users.update(row);
    return row.id;
}

void checkUserDelete(const UserRecord& user, UsersTable& users, const std::optional<QString>& loggedIn)
{
    if (loggedIn && *loggedIn == user.nome)
        throw UserRefused(kMsgUsuarioLogado);
    // The level is read from the stored row, not from the record passed in, so level changes not
    // yet saved in the window do not count.
    const auto stored = users.byId(user.id);
    if (stored && stored->isAdministrador() && users.countAdministrators(user.id) == 0)
        throw UserRefused(kMsgUltimoAdministrador);
}

} // namespace shell
