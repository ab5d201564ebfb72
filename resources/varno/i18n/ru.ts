<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>APIPage</name>
    <message>
        <source>&amp;Pastebin Service</source>
        <translation>Служба &amp;вставок</translation>
    </message>
    <message>
        <source>Paste Service &amp;Type</source>
        <translation>&amp;Тип службы вставок</translation>
    </message>
    <message>
        <source>Base &amp;URL</source>
        <translation>&amp;Базовый адрес</translation>
    </message>
    <message>
        <source>Use Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Note: you probably want to change or clear the Base URL after changing the paste service type.</source>
        <translation>Примечание: после смены типа службы вставок, скорее всего, нужно изменить или очистить базовый адрес.</translation>
    </message>
    <message>
        <source>Meta&amp;data Server</source>
        <translation>Сервер мета&amp;данных</translation>
    </message>
    <message>
        <source>You can set this to a third-party metadata server to use patched libraries or other hacks.</source>
        <translation>Здесь можно указать сторонний сервер метаданных, чтобы использовать изменённые библиотеки или другие доработки.</translation>
    </message>
    <message>
        <source>Assets Server</source>
        <translation>Сервер ресурсов игры</translation>
    </message>
    <message>
        <source>You can set this to another server if you have problems with downloading assets.</source>
        <translation>Укажите другой сервер, если ресурсы игры не скачиваются.</translation>
    </message>
    <message>
        <source>Legacy FML Libraries Server</source>
        <translation>Сервер старых библиотек FML</translation>
    </message>
    <message>
        <source>You can set this to another server if you have problems with downloading legacy FML libraries (Minecraft 1.5.2 and earlier).</source>
        <translation>Укажите другой сервер, если не скачиваются старые библиотеки FML (Minecraft 1.5.2 и раньше).</translation>
    </message>
    <message>
        <source>User Agent</source>
        <translation>User Agent</translation>
    </message>
    <message>
        <source>Enter a custom User Agent here. The special string $LAUNCHER_VER will be replaced with the version of the launcher.</source>
        <translation>Введите здесь свой User Agent. Особая строка $LAUNCHER_VER будет заменена версией лаунчера.</translation>
    </message>
    <message>
        <source>&amp;API Keys</source>
        <translation>&amp;Ключи API</translation>
    </message>
    <message>
        <source>&amp;Microsoft Authentication</source>
        <translation>Вход через &amp;Microsoft</translation>
    </message>
    <message>
        <source>Note: you probably don&apos;t need to set this if logging in via Microsoft Authentication already works.</source>
        <translation>Примечание: скорее всего, это не нужно, если вход через Microsoft уже работает.</translation>
    </message>
    <message>
        <source>Mod&amp;rinth</source>
        <translation>Mod&amp;rinth</translation>
    </message>
    <message>
        <source>Use None</source>
        <translation>Не использовать</translation>
    </message>
    <message>
        <source>Note: you only need to set this to access private data. Read the &lt;a href=&quot;https://docs.modrinth.com/api/#authentication&quot;&gt;documentation&lt;/a&gt; for more information.</source>
        <translation>Примечание: это нужно только для доступа к закрытым данным. Подробнее — в &lt;a href=&quot;https://docs.modrinth.com/api/#authentication&quot;&gt;документации&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>&amp;CurseForge</source>
        <translation>&amp;CurseForge</translation>
    </message>
    <message>
        <source>Note: you probably don&apos;t need to set this if CurseForge already works.</source>
        <translation>Примечание: скорее всего, это не нужно, если CurseForge уже работает.</translation>
    </message>
    <message>
        <source>Enable fallback to Modrinth for blocked mods</source>
        <translation>Брать заблокированные моды с Modrinth</translation>
    </message>
    <message>
        <source>&amp;Technic</source>
        <translation>&amp;Technic</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Note: you only need to set this to access private data.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Примечание: это нужно только для доступа к закрытым данным.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Службы</translation>
    </message>
    <message>
        <source>the CurseForge API key</source>
        <translation>ключ API CurseForge</translation>
    </message>
    <message>
        <source>the Modrinth token</source>
        <translation>токен Modrinth</translation>
    </message>
</context>
<context>
    <name>ATLauncher</name>
    <message>
        <source>The checksum &quot;%1&quot; of %2 is not a whole %3 digest.</source>
        <translation>Контрольная сумма «%1» файла %2 не является полным хешем %3.</translation>
    </message>
</context>
<context>
    <name>ATLauncher::PackInstallTask</name>
    <message>
        <source>Failed to extract the pack&apos;s configs...</source>
        <translation>Не удалось распаковать настройки модпака...</translation>
    </message>
    <message>
        <source>%1 out of %2 complete</source>
        <translation>Готово %1 из %2</translation>
    </message>
    <message>
        <source>Unknown download type: %1</source>
        <translation>Неизвестный тип загрузки: %1</translation>
    </message>
    <message>
        <source>The pack gives an address for %1 that is not safe to download from.</source>
        <translation>Модпак указывает для %1 адрес, с которого скачивать небезопасно.</translation>
    </message>
    <message>
        <source>There is no network access to download the pack with.</source>
        <translation>Нет доступа к сети, чтобы скачать модпак.</translation>
    </message>
    <message>
        <source>The download cache for ATLauncher packs is not available.</source>
        <translation>Кеш загрузок для модпаков ATLauncher недоступен.</translation>
    </message>
    <message>
        <source>Could not understand pack manifest:
</source>
        <translation>Не удалось разобрать манифест модпака:
</translation>
    </message>
    <message>
        <source>Unsupported installation mode</source>
        <translation>Неподдерживаемый режим установки</translation>
    </message>
    <message>
        <source>Deleting existing files...</source>
        <translation>Удаление существующих файлов...</translation>
    </message>
    <message>
        <source>Downloading configs...</source>
        <translation>Загрузка настроек...</translation>
    </message>
    <message>
        <source>Config download</source>
        <translation>Загрузка настроек</translation>
    </message>
    <message>
        <source>The pack gives no checksum for its configs archive; it is used unchecked.</source>
        <translation>Модпак не указывает контрольную сумму архива настроек; он используется без проверки.</translation>
    </message>
    <message>
        <source>Extracting configs...</source>
        <translation>Распаковка настроек...</translation>
    </message>
    <message>
        <source>Unknown mod type: %1</source>
        <translation>Неизвестный тип мода: %1</translation>
    </message>
    <message>
        <source>Selecting optional mods...</source>
        <translation>Выбор необязательных модов...</translation>
    </message>
    <message>
        <source>Downloading mods...</source>
        <translation>Загрузка модов...</translation>
    </message>
    <message>
        <source>Mod download</source>
        <translation>Загрузка модов</translation>
    </message>
    <message>
        <source>The pack gives no checksum for %1; it is installed unchecked.</source>
        <translation>Модпак не указывает контрольную сумму для %1; файл устанавливается без проверки.</translation>
    </message>
    <message>
        <source>The pack gives no usable web page to fetch %1 from.</source>
        <translation>Модпак не указывает подходящей веб-страницы, откуда можно скачать %1.</translation>
    </message>
    <message>
        <source>Blocked mods found</source>
        <translation>Найдены заблокированные моды</translation>
    </message>
    <message>
        <source>The following files are not available for download in third party launchers.&lt;br/&gt;You will need to manually download them and add them to the instance.</source>
        <translation>Следующие файлы нельзя скачать в сторонних лаунчерах.&lt;br/&gt;Скачайте их вручную и добавьте в сборку.</translation>
    </message>
    <message>
        <source>The file given for %1 cannot be read.</source>
        <translation>Указанный для %1 файл не читается.</translation>
    </message>
    <message>
        <source>The file given for %1 is not the one the pack names.</source>
        <translation>Указанный для %1 файл — не тот, что назван в модпаке.</translation>
    </message>
    <message>
        <source>Extracting mods...</source>
        <translation>Распаковка модов...</translation>
    </message>
    <message>
        <source>Failed to extract mods...</source>
        <translation>Не удалось распаковать моды...</translation>
    </message>
    <message>
        <source>Failed to find version for %1 loader</source>
        <translation>Не удалось найти версию загрузчика %1</translation>
    </message>
    <message>
        <source>No loader version set for modpack!</source>
        <translation>Для модпака не задана версия загрузчика!</translation>
    </message>
    <message>
        <source>Unknown or unsupported download type: %1</source>
        <translation>Неизвестный или неподдерживаемый тип загрузки: %1</translation>
    </message>
    <message>
        <source>The pack gives no checksum for the library %1; it is used unchecked.</source>
        <translation>Модпак не указывает контрольную сумму библиотеки %1; она используется без проверки.</translation>
    </message>
    <message>
        <source>Installing modpack</source>
        <translation>Установка модпака</translation>
    </message>
    <message>
        <source>Failed to create libraries component</source>
        <translation>Не удалось создать компонент библиотек</translation>
    </message>
    <message>
        <source>Unknown loader type: </source>
        <translation>Неизвестный тип загрузчика: </translation>
    </message>
    <message>
        <source>Failed to install the pack&apos;s jar mods</source>
        <translation>Не удалось установить jar-моды модпака</translation>
    </message>
    <message>
        <source>Failed to create pack component</source>
        <translation>Не удалось создать компонент модпака</translation>
    </message>
    <message>
        <source>Could not save the components of the new instance.</source>
        <translation>Не удалось сохранить компоненты новой сборки.</translation>
    </message>
    <message>
        <source>Could not save the settings of the new instance.</source>
        <translation>Не удалось сохранить настройки новой сборки.</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>Launcher</source>
        <translation>Лаунчер</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;A custom launcher that makes managing Minecraft easier by allowing you to have multiple instances of Minecraft at once.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Лаунчер, который упрощает работу с Minecraft: в нём можно держать сразу несколько сборок игры.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>GIT URL</source>
        <translation>Адрес Git</translation>
    </message>
    <message>
        <source>COPYRIGHT</source>
        <translation>АВТОРСКИЕ ПРАВА</translation>
    </message>
    <message>
        <source>Platform:</source>
        <translation>Платформа:</translation>
    </message>
    <message>
        <source>Build Date:</source>
        <translation>Дата сборки:</translation>
    </message>
    <message>
        <source>Commit:</source>
        <translation>Коммит:</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Канал:</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Благодарности</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Лицензия</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>О Qt</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>О программе %1</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Платформа</translation>
    </message>
    <message>
        <source>Commit: %1</source>
        <translation>Коммит: %1</translation>
    </message>
    <message>
        <source>Build date: %1</source>
        <translation>Дата сборки: %1</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
</context>
<context>
    <name>AccountData</name>
    <message>
        <source>No Minecraft profile</source>
        <translation>Нет профиля Minecraft</translation>
    </message>
    <message>
        <source>Unchecked</source>
        <comment>Account status</comment>
        <translation>Не проверена</translation>
    </message>
    <message>
        <source>Offline</source>
        <comment>Account status</comment>
        <translation>Не в сети</translation>
    </message>
    <message>
        <source>Working</source>
        <comment>Account status</comment>
        <translation>Проверяется</translation>
    </message>
    <message>
        <source>Ready</source>
        <comment>Account status</comment>
        <translation>Готова</translation>
    </message>
    <message>
        <source>Disabled</source>
        <comment>Account status</comment>
        <translation>Отключена</translation>
    </message>
    <message>
        <source>Errored</source>
        <comment>Account status</comment>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Expired</source>
        <comment>Account status</comment>
        <translation>Истекла</translation>
    </message>
    <message>
        <source>Gone</source>
        <comment>Account status</comment>
        <translation>Удалена</translation>
    </message>
    <message>
        <source>Unknown</source>
        <comment>Account status</comment>
        <translation>Неизвестно</translation>
    </message>
</context>
<context>
    <name>AccountList</name>
    <message>
        <source>MSA</source>
        <comment>Account type</comment>
        <translation>Microsoft</translation>
    </message>
    <message>
        <source>Offline</source>
        <comment>Account type</comment>
        <translation>Автономная</translation>
    </message>
    <message>
        <source>Unknown</source>
        <comment>Account type</comment>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Имя игрока</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Minecraft username associated with the account.</source>
        <translation>Имя игрока Minecraft, связанное с учётной записью.</translation>
    </message>
    <message>
        <source>Type of the account (MSA or Offline)</source>
        <translation>Тип учётной записи (Microsoft или автономная)</translation>
    </message>
    <message>
        <source>Current status of the account.</source>
        <translation>Текущее состояние учётной записи.</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Прервано</translation>
    </message>
</context>
<context>
    <name>AccountListPage</name>
    <message>
        <source>Accounts</source>
        <translation>Учётные записи</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>&amp;Add Microsoft</source>
        <translation>&amp;Добавить Microsoft</translation>
    </message>
    <message>
        <source>Add &amp;Offline</source>
        <translation>Добавить &amp;автономную</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Обновить</translation>
    </message>
    <message>
        <source>Refresh the account tokens</source>
        <translation>Обновить токены учётной записи</translation>
    </message>
    <message>
        <source>Remo&amp;ve</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Set Default</source>
        <translation>&amp;По умолчанию</translation>
    </message>
    <message>
        <source>&amp;No Default</source>
        <translation>&amp;Без умолчания</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>&amp;Выше</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>&amp;Ниже</translation>
    </message>
    <message>
        <source>&amp;Manage Skins</source>
        <translation>&amp;Скины</translation>
    </message>
    <message>
        <source>Manage Skins</source>
        <translation>Управление скинами</translation>
    </message>
    <message>
        <source>Welcome!
If you&apos;re new here, you can select the &quot;Add Microsoft&quot; button to link your Microsoft account.</source>
        <translation>Добро пожаловать!
Если вы здесь впервые, нажмите «Добавить Microsoft», чтобы привязать учётную запись Microsoft.</translation>
    </message>
    <message>
        <source>No Microsoft Authentication client ID was set.</source>
        <translation>Не задан идентификатор клиента для входа через Microsoft.</translation>
    </message>
    <message>
        <source>Welcome!
If you&apos;re new here, you can select the &quot;Add Offline&quot; button to add an offline account.</source>
        <translation>Добро пожаловать!
Если вы здесь впервые, нажмите «Добавить автономную», чтобы добавить автономную учётную запись.</translation>
    </message>
    <message>
        <source>Context menu</source>
        <translation>Контекстное меню</translation>
    </message>
    <message>
        <source>Please enter your desired username to add your offline account.</source>
        <translation>Введите желаемое имя игрока для автономной учётной записи.</translation>
    </message>
    <message>
        <source>Remove account?</source>
        <translation>Удалить учётную запись?</translation>
    </message>
    <message>
        <source>Do you really want to delete this account?</source>
        <translation>Вы действительно хотите удалить эту учётную запись?</translation>
    </message>
</context>
<context>
    <name>AllVersionProxyModel</name>
    <message>
        <source>All Versions</source>
        <translation>Все версии</translation>
    </message>
</context>
<context>
    <name>AppearancePage</name>
    <message>
        <source>Appearance</source>
        <translation>Оформление</translation>
    </message>
</context>
<context>
    <name>AppearanceWidget</name>
    <message>
        <source>Theme:</source>
        <translation>Тема:</translation>
    </message>
    <message>
        <source>&amp;Icons:</source>
        <translation>&amp;Значки:</translation>
    </message>
    <message>
        <source>&amp;Cat Pack:</source>
        <translation>&amp;Котики:</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>View widget themes folder.</source>
        <translation>Открыть папку тем оформления.</translation>
    </message>
    <message>
        <source>View icon themes folder.</source>
        <translation>Открыть папку тем значков.</translation>
    </message>
    <message>
        <source>View cat packs folder.</source>
        <translation>Открыть папку наборов котиков.</translation>
    </message>
    <message>
        <source>Reload All</source>
        <translation>Перезагрузить всё</translation>
    </message>
    <message>
        <source>Console Font:</source>
        <translation>Шрифт консоли:</translation>
    </message>
    <message>
        <source>Cat Opacity</source>
        <translation>Прозрачность котика</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Прозрачный</translation>
    </message>
    <message>
        <source>Opaque</source>
        <translation>Непрозрачный</translation>
    </message>
    <message>
        <source>Cat Scaling</source>
        <translation>Масштаб котика</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Вписать</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Заполнить</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>Растянуть</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Предпросмотр</translation>
    </message>
    <message>
        <source>Background cat preview</source>
        <translation>Предпросмотр фонового котика</translation>
    </message>
    <message>
        <source>Icon preview: %1</source>
        <translation>Предпросмотр значков: %1</translation>
    </message>
    <message>
        <source>[ERROR] OOoooOOOoooo! A spooky error!</source>
        <translation>[ERROR] У-у-у-у! Жуткая ошибка!</translation>
    </message>
    <message>
        <source>[ERROR] A spooky error!</source>
        <translation>[ERROR] Жуткая ошибка!</translation>
    </message>
    <message>
        <source>[INFO] A harmless message...</source>
        <translation>[INFO] Безобидное сообщение...</translation>
    </message>
    <message>
        <source>[WARN] A not so spooky warning.</source>
        <translation>[WARN] Не такое уж жуткое предупреждение.</translation>
    </message>
    <message>
        <source>[DEBUG] A secret debugging message...</source>
        <translation>[DEBUG] Секретное отладочное сообщение...</translation>
    </message>
    <message>
        <source>[FATAL] A terrifying fatal error!</source>
        <translation>[FATAL] Ужасающая фатальная ошибка!</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Cannot display this log since the log length surpassed %1 lines.</source>
        <translation>Этот журнал нельзя показать: в нём больше %1 строк.</translation>
    </message>
    <message>
        <source>The updater log could not be read: %1</source>
        <translation>Не удалось прочитать журнал обновления: %1</translation>
    </message>
    <message>
        <source>This installation has a update lock file present at: %1

Timestamp: %2
Updating from version %3 to %4
Target install path: %5
Data Path: %6
This likely means that a update attempt failed. Please ensure your installation is in working order before proceeding.
Check the Quarn Launcher updater log at: 
%7
for details on the last update attempt.

To delete this lock and proceed select &quot;Ignore&quot; below.</source>
        <translation>В этой установке есть файл блокировки обновления: %1

Время: %2
Обновление с версии %3 до %4
Папка установки: %5
Папка данных: %6
Скорее всего, попытка обновления не удалась. Прежде чем продолжить, убедитесь, что установка работает.
Подробности о последней попытке обновления смотрите в журнале обновления TorvellaHold: 
%7

Чтобы удалить блокировку и продолжить, нажмите «Ignore» ниже.</translation>
    </message>
    <message>
        <source>Update In Progress</source>
        <translation>Идёт обновление</translation>
    </message>
    <message>
        <source>An update attempt failed

Please ensure your installation is in working order before proceeding.
Check the Quarn Launcher updater log at: 
%1
for details on the last update attempt.</source>
        <translation>Попытка обновления не удалась

Прежде чем продолжить, убедитесь, что установка работает.
Журнал обновления TorvellaHold: 
%1
в нём подробности о последней попытке обновления.</translation>
    </message>
    <message>
        <source>Update Failed</source>
        <translation>Обновление не удалось</translation>
    </message>
    <message>
        <source>Update succeeded

You are now running %1 .
Check the Quarn Launcher updater log at: 
%2
for details.</source>
        <translation>Обновление прошло успешно

Теперь у вас версия %1 .
Журнал обновления TorvellaHold: 
%2
в нём подробности.</translation>
    </message>
    <message>
        <source>Update Succeeded</source>
        <translation>Обновление завершено</translation>
    </message>
    <message>
        <source>The launcher data folder could not be created.</source>
        <translation>Не удалось создать папку данных лаунчера.</translation>
    </message>
    <message>
        <source>The launcher data folder could not be created.

Make sure you have the right permissions to the launcher data folder and any folder needed to access it.
(%1)

The launcher cannot continue until you fix this problem.</source>
        <translation>Не удалось создать папку данных лаунчера.

Убедитесь, что у вас есть права на папку данных лаунчера и на все папки, через которые к ней ведёт путь.
(%1)

Лаунчер не сможет продолжить работу, пока эта проблема не будет устранена.</translation>
    </message>
    <message>
        <source>The launcher data folder could not be opened.</source>
        <translation>Не удалось открыть папку данных лаунчера.</translation>
    </message>
    <message>
        <source>The launcher data folder could not be opened.

Make sure you have the right permissions to the launcher data folder.
(%1)

The launcher cannot continue until you fix this problem.</source>
        <translation>Не удалось открыть папку данных лаунчера.

Убедитесь, что у вас есть права на папку данных лаунчера.
(%1)

Лаунчер не сможет продолжить работу, пока эта проблема не будет устранена.</translation>
    </message>
    <message>
        <source>The launcher data folder is not writable!</source>
        <translation>В папку данных лаунчера нельзя записывать!</translation>
    </message>
    <message>
        <source>The launcher cannot write into its data folder: %1.

Make sure you have write permissions to the data folder and free space on its disk.
(%2)

The launcher cannot continue until you fix this problem.</source>
        <translation>Лаунчер не может записывать в свою папку данных: %1.

Убедитесь, что у вас есть права на запись в папку данных и что на её диске есть свободное место.
(%2)

Лаунчер не сможет продолжить работу, пока эта проблема не будет устранена.</translation>
    </message>
    <message>
        <source>The launcher couldn&apos;t create a log file - %1.

Make sure you have write permissions to the data folder.
(%2)

The launcher cannot continue until you fix this problem.</source>
        <translation>Лаунчер не смог создать файл журнала: %1.

Убедитесь, что у вас есть права на запись в папку данных.
(%2)

Лаунчер не сможет продолжить работу, пока эта проблема не будет устранена.</translation>
    </message>
</context>
<context>
    <name>AssetUpdateTask</name>
    <message>
        <source>Updating assets index...</source>
        <translation>Обновление индекса ресурсов игры...</translation>
    </message>
    <message>
        <source>Failed to download the assets index:
%1</source>
        <translation>Не удалось скачать индекс ресурсов игры:
%1</translation>
    </message>
    <message>
        <source>The assets index id is not a valid file name.</source>
        <translation>Идентификатор индекса ресурсов игры не годится как имя файла.</translation>
    </message>
    <message>
        <source>Asset index for %1</source>
        <translation>Индекс ресурсов для %1</translation>
    </message>
    <message>
        <source>Failed to read the assets index!</source>
        <translation>Не удалось прочитать индекс ресурсов игры!</translation>
    </message>
    <message>
        <source>Mojang</source>
        <translation>Mojang</translation>
    </message>
    <message>
        <source>Getting the asset files from %1...</source>
        <translation>Получение файлов ресурсов игры с %1...</translation>
    </message>
    <message>
        <source>Failed to download assets:
%1</source>
        <translation>Не удалось скачать ресурсы игры:
%1</translation>
    </message>
</context>
<context>
    <name>Atl::FilterModel</name>
    <message>
        <source>Sort by Popularity</source>
        <translation>По популярности</translation>
    </message>
    <message>
        <source>Sort by Game Version</source>
        <translation>По версии игры</translation>
    </message>
    <message>
        <source>Sort by Name</source>
        <translation>По названию</translation>
    </message>
</context>
<context>
    <name>AtlOptionalModDialog</name>
    <message>
        <source>Select Mods To Install</source>
        <translation>Выбор модов для установки</translation>
    </message>
    <message>
        <source>Use Share Code</source>
        <translation>По коду</translation>
    </message>
    <message>
        <source>Select Recommended</source>
        <translation>Выбрать рекомендуемые</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Снять все</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Установить</translation>
    </message>
    <message>
        <source>Select a share code</source>
        <translation>Введите код</translation>
    </message>
    <message>
        <source>Share code:</source>
        <translation>Код:</translation>
    </message>
    <message>
        <source>No share code specified!</source>
        <translation>Код не указан!</translation>
    </message>
</context>
<context>
    <name>AtlOptionalModListModel</name>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>%1&lt;br&gt;&lt;br&gt;%2</source>
        <translation>%1&lt;br&gt;&lt;br&gt;%2</translation>
    </message>
    <message>
        <source>Are you sure that you want to enable this mod?</source>
        <translation>Вы уверены, что хотите включить этот мод?</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
</context>
<context>
    <name>AtlPage</name>
    <message>
        <source>Warning: This is still a work in progress. If you run into issues with the imported modpack, it may be a bug.</source>
        <translation>Внимание: эта функция ещё в разработке. Если с импортированным модпаком что-то не так, возможно, это ошибка.</translation>
    </message>
    <message>
        <source>Search and filter...</source>
        <translation>Поиск и фильтр...</translation>
    </message>
    <message>
        <source>Version selected:</source>
        <translation>Выбрана версия:</translation>
    </message>
    <message>
        <source>Packs</source>
        <translation>Модпаки</translation>
    </message>
    <message>
        <source>Pack description</source>
        <translation>Описание модпака</translation>
    </message>
    <message>
        <source>Sort order</source>
        <translation>Порядок сортировки</translation>
    </message>
</context>
<context>
    <name>AtlUserInteractionSupportImpl</name>
    <message>
        <source>Choose Version</source>
        <translation>Выбор версии</translation>
    </message>
    <message>
        <source>No versions are currently available for Minecraft %1</source>
        <translation>Сейчас нет доступных версий для Minecraft %1</translation>
    </message>
    <message>
        <source>No versions are currently available</source>
        <translation>Сейчас нет доступных версий</translation>
    </message>
    <message>
        <source>Couldn&apos;t load or download the version lists!</source>
        <translation>Не удалось загрузить или скачать списки версий!</translation>
    </message>
    <message>
        <source>Installing</source>
        <translation>Установка</translation>
    </message>
</context>
<context>
    <name>AuthFlow</name>
    <message>
        <source>Initializing</source>
        <translation>Подготовка</translation>
    </message>
    <message>
        <source>Finished all authentication steps</source>
        <translation>Все шаги входа выполнены</translation>
    </message>
    <message>
        <source>Waiting...</source>
        <translation>Ожидание...</translation>
    </message>
    <message>
        <source>Preparing to log in...</source>
        <translation>Подготовка ко входу...</translation>
    </message>
    <message>
        <source>Authentication task succeeded.</source>
        <translation>Вход выполнен.</translation>
    </message>
    <message>
        <source>Client ID has changed. New session needs to be created.</source>
        <translation>Идентификатор клиента изменился. Нужно войти заново.</translation>
    </message>
    <message>
        <source>Encountered an error during authentication.</source>
        <translation>При входе произошла ошибка.</translation>
    </message>
    <message>
        <source>Failed to authenticate. The session has expired.</source>
        <translation>Не удалось войти: сеанс истёк.</translation>
    </message>
    <message>
        <source>Failed to authenticate. The account no longer exists.</source>
        <translation>Не удалось войти: учётной записи больше нет.</translation>
    </message>
    <message>
        <source>Failed to contact the authentication server.</source>
        <translation>Не удалось связаться с сервером входа.</translation>
    </message>
    <message>
        <source>Unknown account task state: %1</source>
        <translation>Неизвестное состояние входа: %1</translation>
    </message>
</context>
<context>
    <name>AutoInstallJava</name>
    <message>
        <source>The automatic Java mechanism detected a 32-bit installation of Java.</source>
        <translation>Автоматический выбор Java нашёл 32-битную установку Java.</translation>
    </message>
    <message>
        <source>No compatible Java version was found. Using the default one.</source>
        <translation>Подходящая версия Java не найдена. Используется версия по умолчанию.</translation>
    </message>
    <message>
        <source>Your system (%1-%2) is not compatible with automatic Java installation. Using the default Java path.</source>
        <translation>Ваша система (%1-%2) не поддерживает автоматическую установку Java. Используется путь к Java по умолчанию.</translation>
    </message>
    <message>
        <source>Your meta information is out of date or doesn&apos;t have the information necessary to determine what installation of Java should be used. Using the default Java path.</source>
        <translation>Метаданные устарели или в них нет сведений, по которым можно выбрать установку Java. Используется путь к Java по умолчанию.</translation>
    </message>
    <message>
        <source>No compatible Java version was found (the binary file does not exist). Using the default one.</source>
        <translation>Подходящая версия Java не найдена (исполняемого файла нет). Используется версия по умолчанию.</translation>
    </message>
    <message>
        <source>Compatible Java found at: %1.</source>
        <translation>Подходящая Java найдена: %1.</translation>
    </message>
    <message>
        <source>No versions of Java were found for your operating system: %1-%2</source>
        <translation>Для вашей операционной системы не найдено версий Java: %1-%2</translation>
    </message>
    <message>
        <source>No compatible version of Java was found. Using the default one.</source>
        <translation>Подходящая версия Java не найдена. Используется версия по умолчанию.</translation>
    </message>
    <message>
        <source>Could not determine Java download type!</source>
        <translation>Не удалось определить тип загрузки Java!</translation>
    </message>
    <message>
        <source>Install Java</source>
        <translation>Установить Java</translation>
    </message>
    <message>
        <source>No Java runtime of version %1 for your system (%2-%3) was found on this computer or offered for download.</source>
        <translation>Среда Java версии %1 для вашей системы (%2-%3) не найдена ни на этом компьютере, ни среди доступных для загрузки.</translation>
    </message>
</context>
<context>
    <name>AutoJavaWizardPage</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:14pt; font-weight:600;&quot;&gt;New Feature Alert!&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:14pt; font-weight:600;&quot;&gt;Новая функция!&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>We&apos;ve added a feature to automatically download the correct Java version for each version of Minecraft (this can be changed in the Java Settings). Would you like to enable or disable this feature?</source>
        <translation>Теперь лаунчер может сам скачивать нужную версию Java для каждой версии Minecraft (это меняется в настройках Java). Включить эту функцию?</translation>
    </message>
    <message>
        <source>Enable Auto-Download</source>
        <translation>Включить автозагрузку</translation>
    </message>
    <message>
        <source>Disable Auto-Download</source>
        <translation>Отключить автозагрузку</translation>
    </message>
</context>
<context>
    <name>BaseProfiler</name>
    <message>
        <source>Profiler aborted</source>
        <translation>Профилировщик прерван</translation>
    </message>
</context>
<context>
    <name>BlockedModsDialog</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Your configured global mods folder and default downloads folder are automatically checked for the downloaded mods and they will be copied to the instance if found.&lt;/p&gt;&lt;p&gt;Optionally, you may drag and drop the downloaded mods onto this dialog or add a folder to watch if you did not download the mods to a default location.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Click &apos;Open Missing&apos; to open all the download links in the browser. &lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Заданная общая папка модов и папка загрузок по умолчанию проверяются автоматически: найденные там моды копируются в сборку.&lt;/p&gt;&lt;p&gt;Можно также перетащить скачанные моды в это окно или добавить папку для наблюдения, если моды скачаны не в обычное место.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Нажмите «Открыть недостающие», чтобы открыть все ссылки на загрузку в браузере. &lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Blocked Mods</source>
        <translation>Заблокированные моды</translation>
    </message>
    <message>
        <source>Watched Folders</source>
        <translation>Отслеживаемые папки</translation>
    </message>
    <message>
        <source>Open Missing</source>
        <translation>Открыть недостающие</translation>
    </message>
    <message>
        <source>Add Download Folder</source>
        <translation>Добавить папку загрузок</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Files not checked</source>
        <translation>Файлы не проверены</translation>
    </message>
    <message>
        <source>The pack gives no digest for these files, so they were found by their names alone and could not be checked:&lt;br/&gt;%1&lt;br/&gt;&lt;br/&gt;Use them anyway?</source>
        <translation>Модпак не даёт хешей этих файлов, поэтому они найдены только по имени и не могли быть проверены:&lt;br/&gt;%1&lt;br/&gt;&lt;br/&gt;Всё равно использовать их?</translation>
    </message>
    <message>
        <source>&lt;span style=&quot;color:#b06000&quot;&gt; &amp;#x26A0; Found at %1, not checked: the pack gives no digest &lt;/span&gt;</source>
        <translation>&lt;span style=&quot;color:#b06000&quot;&gt; &amp;#x26A0; Найден в %1, не проверен: модпак не даёт хеша &lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;span style=&quot;color:green&quot;&gt; &amp;#x2714; Found at %1 &lt;/span&gt;</source>
        <translation>&lt;span style=&quot;color:green&quot;&gt; &amp;#x2714; Найден в %1 &lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;span style=&quot;color:red&quot;&gt; &amp;#x2718; Not Found &lt;/span&gt;</source>
        <translation>&lt;span style=&quot;color:red&quot;&gt; &amp;#x2718; Не найден &lt;/span&gt;</translation>
    </message>
    <message>
        <source>%1: %2 &lt;p&gt;Hash: %3 %4&lt;/p&gt; &lt;br/&gt;</source>
        <translation>%1: %2 &lt;p&gt;Хеш: %3 %4&lt;/p&gt; &lt;br/&gt;</translation>
    </message>
    <message>
        <source>All mods found</source>
        <translation>Все моды найдены</translation>
    </message>
    <message>
        <source>Please download the missing mods.</source>
        <translation>Скачайте недостающие моды.</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>Select directory where you downloaded the mods</source>
        <translation>Выберите папку, куда вы скачали моды</translation>
    </message>
</context>
<context>
    <name>CapeChange</name>
    <message>
        <source>Removing cape</source>
        <translation>Снятие плаща</translation>
    </message>
    <message>
        <source>Equipping cape</source>
        <translation>Надевание плаща</translation>
    </message>
</context>
<context>
    <name>CheckJava</name>
    <message>
        <source>Java checker library could not be found. Please check your installation.</source>
        <translation>Не найдена библиотека проверки Java. Проверьте установку лаунчера.</translation>
    </message>
</context>
<context>
    <name>CheckUpdateTask</name>
    <message>
        <source>No valid version found for this resource. It&apos;s probably unavailable for the current game version / mod loader.</source>
        <translation>Для этого ресурса нет подходящей версии. Вероятно, он недоступен для текущей версии игры или загрузчика модов.</translation>
    </message>
    <message>
        <source>No valid version found for this resource. It&apos;s probably unavailable for the current game version.</source>
        <translation>Для этого ресурса нет подходящей версии. Вероятно, он недоступен для текущей версии игры.</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Не установлен</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
</context>
<context>
    <name>ChooseOfflineNameDialog</name>
    <message>
        <source>Choose Offline Name</source>
        <translation>Имя для автономной игры</translation>
    </message>
    <message>
        <source>Message label placeholder.</source>
        <translation>Место для сообщения.</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Имя игрока</translation>
    </message>
    <message>
        <source>Allow invalid usernames</source>
        <translation>Разрешить недопустимые имена</translation>
    </message>
    <message>
        <source>A username is valid only if it is from 3 to 16 characters in length, uses English letters, numbers, and underscores. An invalid username may prevent joining servers and singleplayer worlds.</source>
        <translation>Имя игрока допустимо, только если в нём от 3 до 16 символов: английские буквы, цифры и подчёркивания. С недопустимым именем можно не попасть на серверы и в одиночные миры.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ChooseProviderDialog</name>
    <message>
        <source>Choose a mod provider</source>
        <translation>Выберите источник модов</translation>
    </message>
    <message>
        <source>Try to automatically use other providers if the chosen one fails</source>
        <translation>Если выбранный источник не сработает, пробовать другие</translation>
    </message>
    <message>
        <source>Skip this mod</source>
        <translation>Пропустить этот мод</translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation>Пропустить все</translation>
    </message>
    <message>
        <source>Confirm for all</source>
        <translation>Подтвердить для всех</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Подтвердить</translation>
    </message>
</context>
<context>
    <name>ComponentUpdateTask</name>
    <message>
        <source>Loading components</source>
        <translation>Загрузка компонентов</translation>
    </message>
    <message>
        <source>The components did not settle after %1 rounds of dependency resolution. A requirement cannot be met; check the components&apos; versions.</source>
        <translation>Компоненты не согласовались за %1 раундов разрешения зависимостей. Одно из требований невыполнимо; проверьте версии компонентов.</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Прервано</translation>
    </message>
    <message>
        <source>Some component metadata load tasks failed.</source>
        <translation>Не удалось загрузить метаданные некоторых компонентов.</translation>
    </message>
    <message>
        <source>Downloading metadata for %1 components</source>
        <translation>Загрузка метаданных компонентов: %1</translation>
    </message>
    <message>
        <source>Could not download metadata for %1 %2. Please change the version or try again later.</source>
        <translation>Не удалось скачать метаданные %1 %2. Выберите другую версию или повторите попытку позже.</translation>
    </message>
    <message>
        <source>Component metadata update task failed while downloading from remote server:
%1</source>
        <translation>Не удалось обновить метаданные компонентов при загрузке с сервера:
%1</translation>
    </message>
    <message>
        <source>Conflicting requirements detected during dependency checking!</source>
        <translation>При проверке зависимостей найдены противоречащие требования!</translation>
    </message>
    <message>
        <source>Instance has conflicting dependencies.</source>
        <translation>У сборки противоречивые зависимости.</translation>
    </message>
    <message>
        <source>Instance has unresolved dependencies while loading/checking for launch.</source>
        <translation>У сборки есть неразрешённые зависимости при загрузке или проверке перед запуском.</translation>
    </message>
</context>
<context>
    <name>ConcurrentTask</name>
    <message>
        <source>Failed to abort all running tasks.</source>
        <translation>Не удалось остановить все задачи.</translation>
    </message>
    <message>
        <source>Task failed</source>
        <translation>Задача не выполнена</translation>
    </message>
    <message>
        <source>Multiple subtasks failed</source>
        <translation>Не выполнено несколько задач</translation>
    </message>
    <message>
        <source>Multiple subtasks failed
%1</source>
        <translation>Не выполнено несколько задач
%1</translation>
    </message>
    <message>
        <source>Waiting for a task to start...</source>
        <translation>Ждём начала задачи…</translation>
    </message>
    <message>
        <source>Executing 1 task:</source>
        <translation>Выполняется 1 задача:</translation>
    </message>
    <message>
        <source>Task finished.</source>
        <translation>Задача выполнена.</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Подождите…</translation>
    </message>
    <message numerus="yes">
        <source>Executing %n task(s) (%1 out of %2 are done)</source>
        <translation>
            <numerusform>Выполняется %n задача (готово %1 из %2)</numerusform>
            <numerusform>Выполняются %n задачи (готово %1 из %2)</numerusform>
            <numerusform>Выполняются %n задач (готово %1 из %2)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Config</name>
    <message>
        <source>Torvella Varno is a community server and is not affiliated with Mojang Studios or Microsoft.
Minecraft is a trademark of Mojang Studios.
This launcher is free software, licensed under the GNU General Public License, version 3.</source>
        <translation>Torvella Varno — сервер сообщества игроков, не связанный с Mojang Studios и Microsoft.
Minecraft — товарный знак Mojang Studios.
Этот лаунчер — свободная программа под лицензией GNU General Public License версии 3.</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестна</translation>
    </message>
</context>
<context>
    <name>CopyInstanceDialog</name>
    <message>
        <source>Copy Instance</source>
        <translation>Копирование сборки</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>&amp;Group</source>
        <translation>&amp;Группа</translation>
    </message>
    <message>
        <source>Instance Copy Options</source>
        <translation>Параметры копирования</translation>
    </message>
    <message>
        <source>Keep play time</source>
        <translation>Сохранить время игры</translation>
    </message>
    <message>
        <source>Copy screenshots</source>
        <translation>Копировать снимки экрана</translation>
    </message>
    <message>
        <source>Copy saves</source>
        <translation>Копировать сохранения</translation>
    </message>
    <message>
        <source>Copy shader packs</source>
        <translation>Копировать наборы шейдеров</translation>
    </message>
    <message>
        <source>Copy game options</source>
        <translation>Копировать настройки игры</translation>
    </message>
    <message>
        <source>Copy the in-game options like FOV, max framerate, etc.</source>
        <translation>Копировать внутриигровые настройки: поле зрения, ограничение частоты кадров и т. п.</translation>
    </message>
    <message>
        <source>Copy servers</source>
        <translation>Копировать серверы</translation>
    </message>
    <message>
        <source>Copy resource packs</source>
        <translation>Копировать наборы ресурсов</translation>
    </message>
    <message>
        <source>Copy mods</source>
        <translation>Копировать моды</translation>
    </message>
    <message>
        <source>Disabling this will still keep the mod loader (ex: Fabric, Quilt, etc.) but erase the mods folder and their configs.</source>
        <translation>Если отключить, загрузчик модов (например, Fabric, Quilt) останется, но папка модов и их настройки будут стёрты.</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выбрать всё</translation>
    </message>
    <message>
        <source>Advanced Copy Options</source>
        <translation>Дополнительные параметры копирования</translation>
    </message>
    <message>
        <source>Symbolic and Hard Link Options</source>
        <translation>Символьные и жёсткие ссылки</translation>
    </message>
    <message>
        <source>Use symbolic or hard links instead of copying files.</source>
        <translation>Использовать символьные или жёсткие ссылки вместо копирования файлов.</translation>
    </message>
    <message>
        <source>Links are supported on most filesystems except FAT</source>
        <translation>Ссылки поддерживаются большинством файловых систем, кроме FAT</translation>
    </message>
    <message>
        <source>Use symbolic links</source>
        <translation>Символьные ссылки</translation>
    </message>
    <message>
        <source>Use symbolic links instead of copying files.</source>
        <translation>Использовать символьные ссылки вместо копирования файлов.</translation>
    </message>
    <message>
        <source>Link files recursively</source>
        <translation>Ссылаться на файлы по отдельности</translation>
    </message>
    <message>
        <source>Link each resource individually instead of linking whole folders at once</source>
        <translation>Создавать ссылку на каждый ресурс отдельно, а не на целые папки</translation>
    </message>
    <message>
        <source>Use hard links</source>
        <translation>Жёсткие ссылки</translation>
    </message>
    <message>
        <source>Use hard links instead of copying files.</source>
        <translation>Использовать жёсткие ссылки вместо копирования файлов.</translation>
    </message>
    <message>
        <source>Don&apos;t link saves</source>
        <translation>Не ссылаться на сохранения</translation>
    </message>
    <message>
        <source>If &quot;copy saves&quot; is selected world save data will be copied instead of linked and thus not shared between instances.</source>
        <translation>Если выбрано «Копировать сохранения», миры копируются, а не связываются ссылками, и не делятся между сборками.</translation>
    </message>
    <message>
        <source>CoW (Copy-on-Write) Options</source>
        <translation>Копирование при записи (CoW)</translation>
    </message>
    <message>
        <source>Clone instead of copying</source>
        <translation>Клонировать вместо копирования</translation>
    </message>
    <message>
        <source>Files cloned with reflinks take up no extra space until they are modified.</source>
        <translation>Клонированные через reflink файлы не занимают лишнего места, пока их не изменят.</translation>
    </message>
    <message>
        <source>Your filesystem and/or OS doesn&apos;t support reflinks</source>
        <translation>Ваша файловая система или ОС не поддерживает reflink</translation>
    </message>
    <message>
        <source>No group</source>
        <translation>Без группы</translation>
    </message>
    <message>
        <source>Reflinks are supported on %1</source>
        <translation>Reflink поддерживается в %1</translation>
    </message>
    <message>
        <source>Reflinks aren&apos;t supported on %1</source>
        <translation>Reflink не поддерживается в %1</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>CoreModFolderPage</name>
    <message>
        <source>Core Mods</source>
        <translation>Core-моды</translation>
    </message>
</context>
<context>
    <name>CreateGameFolders</name>
    <message>
        <source>Couldn&apos;t create the main game folder</source>
        <translation>Не удалось создать основную папку игры</translation>
    </message>
    <message>
        <source>The game folder %1 cannot be written: %2. Check the folder&apos;s permissions and the free space on its disk.</source>
        <translation>В папку игры %1 нельзя записывать: %2. Проверьте права на эту папку и свободное место на её диске.</translation>
    </message>
</context>
<context>
    <name>CreateShortcutDialog</name>
    <message>
        <source>Create Instance Shortcut</source>
        <translation>Ярлык сборки</translation>
    </message>
    <message>
        <source>Save To:</source>
        <translation>Сохранить в:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Название:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Override the default account</source>
        <translation>Другая учётная запись</translation>
    </message>
    <message>
        <source>Use a different account than the default specified.</source>
        <translation>Использовать не ту учётную запись, что задана по умолчанию.</translation>
    </message>
    <message>
        <source>Select a target to join on launch</source>
        <translation>Куда войти при запуске</translation>
    </message>
    <message>
        <source>Specify a world or server to automatically join on launch.</source>
        <translation>Укажите мир или сервер, в который войти сразу при запуске.</translation>
    </message>
    <message>
        <source>World:</source>
        <translation>Мир:</translation>
    </message>
    <message>
        <source>Server Address:</source>
        <translation>Адрес сервера:</translation>
    </message>
    <message>
        <source>Server Address</source>
        <translation>Адрес сервера</translation>
    </message>
    <message>
        <source>Note: If a shortcut is moved after creation, it won&apos;t be deleted when deleting the instance.</source>
        <translation>Примечание: если ярлык переместить после создания, он не удалится вместе со сборкой.</translation>
    </message>
    <message>
        <source>You&apos;ll need to delete them manually if that is the case.</source>
        <translation>В этом случае удалите такие ярлыки вручную.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Рабочий стол</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Приложения</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Другое...</translation>
    </message>
    <message>
        <source>%1 [%2] - Last Played: %3</source>
        <translation>%1 [%2] — последняя игра: %3</translation>
    </message>
    <message>
        <source>%1 (in use)</source>
        <translation>%1 (используется)</translation>
    </message>
    <message>
        <source>%1 - %2</source>
        <translation>%1 - %2</translation>
    </message>
    <message>
        <source>%1 - Server %2</source>
        <translation>%1 — сервер %2</translation>
    </message>
    <message>
        <source>instance</source>
        <translation>сборки</translation>
    </message>
    <message>
        <source>world</source>
        <translation>мира</translation>
    </message>
    <message>
        <source>server</source>
        <translation>сервера</translation>
    </message>
</context>
<context>
    <name>CredentialSettings</name>
    <message>
        <source>These could not be saved in the credential store and keep their previous values: %1.

Check that the system&apos;s keyring is unlocked, then apply the settings again.</source>
        <translation>Эти данные не удалось сохранить в хранилище паролей, у них остались прежние значения: %1.

Проверьте, что системная связка ключей разблокирована, и примените настройки ещё раз.</translation>
    </message>
    <message>
        <source>Credentials not saved</source>
        <translation>Учётные данные не сохранены</translation>
    </message>
</context>
<context>
    <name>CustomCommands</name>
    <message>
        <source>Override &amp;Global Settings</source>
        <translation>Заменить &amp;общие настройки</translation>
    </message>
    <message>
        <source>&amp;Pre-launch Command</source>
        <translation>Команда &amp;перед запуском</translation>
    </message>
    <message>
        <source>&amp;Wrapper Command</source>
        <translation>Команда-обёр&amp;тка</translation>
    </message>
    <message>
        <source>P&amp;ost-exit Command</source>
        <translation>Команда после &amp;выхода</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Pre-launch command runs before the instance launches and post-exit command runs after it exits.&lt;/p&gt;&lt;p&gt;Both will be run in the launcher&apos;s working folder with extra environment variables:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;$INST_NAME - Name of the instance&lt;/li&gt;&lt;li&gt;$INST_ID - ID of the instance (its folder name)&lt;/li&gt;&lt;li&gt;$INST_DIR - absolute path of the instance&lt;/li&gt;&lt;li&gt;$INST_MC_DIR - absolute path of Minecraft&lt;/li&gt;&lt;li&gt;$INST_JAVA - Java binary used for launch&lt;/li&gt;&lt;li&gt;$INST_JAVA_ARGS - command-line parameters used for launch (warning: will not work correctly if arguments contain spaces)&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Wrapper command allows launching using an extra wrapper program (like &apos;optirun&apos; on Linux)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Команда перед запуском выполняется до запуска сборки, команда после выхода — после её завершения.&lt;/p&gt;&lt;p&gt;Обе выполняются в рабочей папке лаунчера с дополнительными переменными окружения:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;$INST_NAME — название сборки&lt;/li&gt;&lt;li&gt;$INST_ID — идентификатор сборки (имя её папки)&lt;/li&gt;&lt;li&gt;$INST_DIR — абсолютный путь к сборке&lt;/li&gt;&lt;li&gt;$INST_MC_DIR — абсолютный путь к Minecraft&lt;/li&gt;&lt;li&gt;$INST_JAVA — исполняемый файл Java для запуска&lt;/li&gt;&lt;li&gt;$INST_JAVA_ARGS — параметры командной строки для запуска (внимание: работает неправильно, если в аргументах есть пробелы)&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Команда-обёртка запускает игру через дополнительную программу (например, «optirun» в Linux)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>CustomPage</name>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Releases</source>
        <translation>Выпуски</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Снимки</translation>
    </message>
    <message>
        <source>Betas</source>
        <translation>Беты</translation>
    </message>
    <message>
        <source>Alphas</source>
        <translation>Альфы</translation>
    </message>
    <message>
        <source>Experiments</source>
        <translation>Эксперименты</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Mod Loader</source>
        <translation>Загрузчик модов</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>NeoForge</source>
        <translation>NeoForge</translation>
    </message>
    <message>
        <source>Forge</source>
        <translation>Forge</translation>
    </message>
    <message>
        <source>Fabric</source>
        <translation>Fabric</translation>
    </message>
    <message>
        <source>Quilt</source>
        <translation>Quilt</translation>
    </message>
    <message>
        <source>LiteLoader</source>
        <translation>LiteLoader</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Свой</translation>
    </message>
    <message>
        <source>No Minecraft version is selected.</source>
        <translation>Версия Minecraft не выбрана.</translation>
    </message>
    <message>
        <source>No mod loader is selected.</source>
        <translation>Загрузчик модов не выбран.</translation>
    </message>
    <message>
        <source>No versions are currently available for Minecraft %1</source>
        <translation>Сейчас нет доступных версий для Minecraft %1</translation>
    </message>
</context>
<context>
    <name>DataMigration</name>
    <message>
        <source>Old data from %1 was found, but you already have existing data for %2. Sadly you will need to migrate yourself. Do you want to be reminded of the pending data migration next time you start %2?</source>
        <translation>Найдены данные %1, но у %2 уже есть свои. Перенести их придётся вручную. Напомнить о переносе при следующем запуске %2?</translation>
    </message>
    <message>
        <source>It looks like you used %1 before. Do you want to migrate your data to the new location of %2?</source>
        <translation>Похоже, раньше вы пользовались %1. Перенести ваши данные в новую папку %2?</translation>
    </message>
    <message>
        <source>It looks like you used %1 on %2 before. Do you want to migrate your data to the new location of %3?</source>
        <translation>Похоже, раньше вы пользовались %1 (последний раз — %2). Перенести ваши данные в новую папку %3?</translation>
    </message>
    <message>
        <source>Migration failed! Reason: %1</source>
        <translation>Не удалось перенести данные. Причина: %1</translation>
    </message>
</context>
<context>
    <name>DataMigrationTask</name>
    <message>
        <source>Scanning files...</source>
        <translation>Просматриваем файлы…</translation>
    </message>
    <message>
        <source>Failed to scan source path.</source>
        <translation>Не удалось просмотреть папку со старыми данными.</translation>
    </message>
    <message>
        <source>Copying %1…</source>
        <translation>Копируем %1…</translation>
    </message>
    <message>
        <source>Some paths could not be copied!</source>
        <translation>Некоторые файлы не удалось скопировать.</translation>
    </message>
</context>
<context>
    <name>DataPack</name>
    <message>
        <source>Unrecognized</source>
        <translation>Не распознан</translation>
    </message>
</context>
<context>
    <name>DataPackFolderModel</name>
    <message>
        <source>Enable</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Картинка</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Pack Format</source>
        <translation>Формат набора</translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation>Изменён</translation>
    </message>
    <message>
        <source>Is the data pack enabled? (Only valid for ZIPs)</source>
        <translation>Включён ли набор данных? (Только для ZIP)</translation>
    </message>
    <message>
        <source>The name of the data pack.</source>
        <translation>Название набора данных.</translation>
    </message>
    <message>
        <source>The data pack format ID, as well as the Minecraft versions it was designed for.</source>
        <translation>Номер формата набора данных и версии Minecraft, для которых он сделан.</translation>
    </message>
    <message>
        <source>The date and time this data pack was last changed (or added).</source>
        <translation>Дата и время последнего изменения (или добавления) набора данных.</translation>
    </message>
</context>
<context>
    <name>DataPackPage</name>
    <message>
        <source>Download Packs</source>
        <translation>Скачать наборы</translation>
    </message>
    <message>
        <source>Download data packs from online mod platforms</source>
        <translation>Скачать наборы данных с сетевых площадок модов</translation>
    </message>
    <message>
        <source>Try to check or update all selected data packs (all data packs if none are selected)</source>
        <translation>Проверить или обновить все выбранные наборы данных (все, если ничего не выбрано)</translation>
    </message>
    <message>
        <source>Change a data pack&apos;s version.</source>
        <translation>Сменить версию набора данных.</translation>
    </message>
    <message>
        <source>Data pack updates are unavailable when metadata is disabled!</source>
        <translation>Наборы данных нельзя обновлять, когда метаданные отключены!</translation>
    </message>
    <message>
        <source>Updating data packs while the game is running may cause pack duplication and game crashes.
The old files may not be deleted as they are in use.
Are you sure you want to do this?</source>
        <translation>Обновление наборов данных во время игры может привести к их дублированию и вылетам игры.
Старые файлы могут не удалиться, потому что используются.
Вы уверены, что хотите продолжить?</translation>
    </message>
    <message>
        <source>The data pack updater was aborted!</source>
        <translation>Обновление наборов данных прервано!</translation>
    </message>
    <message>
        <source>All selected data packs are up-to-date! :)</source>
        <translation>Все выбранные наборы данных обновлены! :)</translation>
    </message>
    <message>
        <source>All data packs are up-to-date! :)</source>
        <translation>Все наборы данных обновлены! :)</translation>
    </message>
    <message>
        <source>You are about to remove the metadata for %1 data packs.
Are you sure?</source>
        <translation>Вы собираетесь удалить метаданные наборов данных: %1.
Вы уверены?</translation>
    </message>
    <message>
        <source>Download Data Packs</source>
        <translation>Скачать наборы данных</translation>
    </message>
    <message>
        <source>Data Packs</source>
        <translation>Наборы данных</translation>
    </message>
</context>
<context>
    <name>EnsureAvailableMemory</name>
    <message>
        <source>The system is under increased memory pressure.
This may lead to lag or slowdowns.
If possible, close other applications before continuing.

Launch anyway?</source>
        <translation>Система испытывает повышенную нехватку памяти.
Игра может подтормаживать.
Если можно, закройте другие приложения, прежде чем продолжить.

Всё равно запустить?</translation>
    </message>
    <message>
        <source>Your system is under critical memory pressure.
This may lead to severe slowdowns, crashes or system instability.
It is recommended to close other applications or restart your system.

Launch anyway?</source>
        <translation>Системе критически не хватает памяти.
Возможны сильные задержки, вылеты или сбои системы.
Рекомендуется закрыть другие приложения или перезагрузить компьютер.

Всё равно запустить?</translation>
    </message>
    <message>
        <source>High memory pressure</source>
        <translation>Мало памяти</translation>
    </message>
    <message>
        <source>The system is under high memory pressure</source>
        <translation>Системе не хватает памяти</translation>
    </message>
</context>
<context>
    <name>EnsureMetadataTask</name>
    <message>
        <source>Checking if resources have metadata...</source>
        <translation>Проверка метаданных ресурсов...</translation>
    </message>
    <message>
        <source>Requesting metadata information from %1...</source>
        <translation>Запрос метаданных с %1...</translation>
    </message>
    <message>
        <source>Requesting metadata information from %1 for &apos;%2&apos;...</source>
        <translation>Запрос метаданных с %1 для «%2»...</translation>
    </message>
    <message>
        <source>Parsing API response from Modrinth for &apos;%1&apos;...</source>
        <translation>Разбор ответа Modrinth для «%1»...</translation>
    </message>
    <message>
        <source>Parsing API response from CurseForge for &apos;%1&apos;...</source>
        <translation>Разбор ответа CurseForge для «%1»...</translation>
    </message>
</context>
<context>
    <name>EnsureOfflineLibraries</name>
    <message>
        <source>
This instance cannot be launched because some libraries are missing or have not been downloaded yet. Please try again in online mode with a working Internet connection</source>
        <translation>
Эту сборку нельзя запустить: некоторые библиотеки отсутствуют или ещё не скачаны. Повторите попытку в сетевом режиме при работающем подключении к Интернету</translation>
    </message>
</context>
<context>
    <name>EnvironmentVariables</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Override &amp;Global Settings</source>
        <translation>Заменить &amp;общие настройки</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Добавить</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>О&amp;чистить</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
</context>
<context>
    <name>ExportInstanceDialog</name>
    <message>
        <source>Export Instance</source>
        <translation>Экспорт сборки</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Export %1</source>
        <translation>Экспорт %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Unable to export instance</source>
        <translation>Не удалось экспортировать сборку</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Links left out</source>
        <translation>Ссылки пропущены</translation>
    </message>
    <message>
        <source>These links lead outside the instances folder and were left out of the export:
%1</source>
        <translation>Эти ссылки ведут за пределы папки сборок и не попали в экспорт:
%1</translation>
    </message>
</context>
<context>
    <name>ExportPackDialog</name>
    <message>
        <source>Export CurseForge Pack</source>
        <translation>Экспорт модпака CurseForge</translation>
    </message>
    <message>
        <source>Export Modrinth Pack</source>
        <translation>Экспорт модпака Modrinth</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>&amp;Описание</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Название:</translation>
    </message>
    <message>
        <source>&amp;Version:</source>
        <translation>&amp;Версия:</translation>
    </message>
    <message>
        <source>&amp;Author:</source>
        <translation>&amp;Автор:</translation>
    </message>
    <message>
        <source>&amp;Summary</source>
        <translation>&amp;Сводка</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Параметры</translation>
    </message>
    <message>
        <source>&amp;Recommended Memory:</source>
        <translation>&amp;Рекомендуемая память:</translation>
    </message>
    <message>
        <source> MiB</source>
        <translation> МиБ</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Файлы</translation>
    </message>
    <message>
        <source>&amp;Mark disabled files as optional</source>
        <translation>Отметить от&amp;ключённые файлы как необязательные</translation>
    </message>
    <message>
        <source>CurseForge pack</source>
        <translation>Модпак CurseForge</translation>
    </message>
    <message>
        <source>Modrinth pack</source>
        <translation>Модпак Modrinth</translation>
    </message>
    <message>
        <source>Export %1</source>
        <translation>Экспорт %1</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 уже существует.
Заменить?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Task aborted</source>
        <translation>Задача прервана</translation>
    </message>
    <message>
        <source>The task has been aborted by the user.</source>
        <translation>Задача прервана пользователем.</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
</context>
<context>
    <name>ExportToModList</name>
    <message numerus="yes">
        <source>(%n more mod(s) left out: the list is too long.)</source>
        <translation>
            <numerusform>(Ещё %n мод не попал в список: он слишком длинный.)</numerusform>
            <numerusform>(Ещё %n мода не попали в список: он слишком длинный.)</numerusform>
            <numerusform>(Ещё %n модов не попали в список: он слишком длинный.)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ExportToModListDialog</name>
    <message>
        <source>HTML</source>
        <translation>HTML</translation>
    </message>
    <message>
        <source>Markdown</source>
        <translation>Markdown</translation>
    </message>
    <message>
        <source>Plaintext</source>
        <translation>Простой текст</translation>
    </message>
    <message>
        <source>JSON</source>
        <translation>JSON</translation>
    </message>
    <message>
        <source>CSV</source>
        <translation>CSV</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Свой</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Export Pack to ModList</source>
        <translation>Экспорт списка модов</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>Шаблон</translation>
    </message>
    <message>
        <source>This text supports the following placeholders:
{name}     - Mod name
{mod_id}   - Mod ID
{url}      - Mod URL
{version}  - Mod version
{authors}  - Mod authors</source>
        <translation>В этом тексте можно использовать подстановки:
{name}     — название мода
{mod_id}   — идентификатор мода
{url}      — адрес мода
{version}  — версия мода
{authors}  — авторы мода</translation>
    </message>
    <message>
        <source>Optional Info</source>
        <translation>Дополнительные сведения</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Authors</source>
        <translation>Авторы</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Имя файла</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Результат</translation>
    </message>
    <message>
        <source>This depends on the mods&apos; metadata. To ensure it is available, run an update on the instance. Installing the updates isn&apos;t necessary.</source>
        <translation>Зависит от метаданных модов. Чтобы они были, проверьте обновления сборки; устанавливать обновления не обязательно.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Export %1</source>
        <translation>Экспорт %1</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Could not save the mod list:
%1</source>
        <translation>Не удалось сохранить список модов:
%1</translation>
    </message>
</context>
<context>
    <name>ExternalResourcesPage</name>
    <message>
        <source>ExternalResourcesPage</source>
        <translation>Ресурсы</translation>
    </message>
    <message>
        <source>&amp;Add File</source>
        <translation>&amp;Добавить файл</translation>
    </message>
    <message>
        <source>Add a locally downloaded file.</source>
        <translation>Добавить файл, скачанный на компьютер.</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>Remove all selected items.</source>
        <translation>Удалить все выбранные элементы.</translation>
    </message>
    <message>
        <source>&amp;Enable</source>
        <translation>&amp;Включить</translation>
    </message>
    <message>
        <source>Enable all selected items.</source>
        <translation>Включить все выбранные элементы.</translation>
    </message>
    <message>
        <source>&amp;Disable</source>
        <translation>&amp;Отключить</translation>
    </message>
    <message>
        <source>Disable all selected items.</source>
        <translation>Отключить все выбранные элементы.</translation>
    </message>
    <message>
        <source>View &amp;Configs</source>
        <translation>&amp;Настройки модов</translation>
    </message>
    <message>
        <source>Open the &apos;config&apos; folder in the system file manager.</source>
        <translation>Открыть папку «config» в файловом менеджере.</translation>
    </message>
    <message>
        <source>View &amp;Folder</source>
        <translation>&amp;Папка</translation>
    </message>
    <message>
        <source>Open the folder in the system file manager.</source>
        <translation>Открыть папку в файловом менеджере.</translation>
    </message>
    <message>
        <source>&amp;Download</source>
        <translation>&amp;Скачать</translation>
    </message>
    <message>
        <source>Download resources from online mod platforms.</source>
        <translation>Скачать ресурсы с сетевых площадок модов.</translation>
    </message>
    <message>
        <source>Check for &amp;Updates</source>
        <translation>Проверить о&amp;бновления</translation>
    </message>
    <message>
        <source>Try to check or update all selected resources (all resources if none are selected).</source>
        <translation>Проверить или обновить все выбранные ресурсы (все, если ничего не выбрано).</translation>
    </message>
    <message>
        <source>Reset Update Metadata</source>
        <translation>Сбросить метаданные обновлений</translation>
    </message>
    <message>
        <source>Verify Dependencies</source>
        <translation>Проверить зависимости</translation>
    </message>
    <message>
        <source>Export List</source>
        <translation>Экспорт списка</translation>
    </message>
    <message>
        <source>Export resource&apos;s metadata to text.</source>
        <translation>Выгрузить метаданные ресурсов в текст.</translation>
    </message>
    <message>
        <source>Change Version</source>
        <translation>Сменить версию</translation>
    </message>
    <message>
        <source>Change a resource&apos;s version.</source>
        <translation>Сменить версию ресурса.</translation>
    </message>
    <message>
        <source>View Homepage</source>
        <translation>Домашняя страница</translation>
    </message>
    <message>
        <source>View the homepages of all selected items.</source>
        <translation>Открыть домашние страницы всех выбранных элементов.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>Ресурсы</translation>
    </message>
    <message>
        <source> (%1 installed, %2 selected)</source>
        <translation> (установлено: %1, выбрано: %2)</translation>
    </message>
    <message>
        <source> (%1 installed)</source>
        <translation> (установлено: %1)</translation>
    </message>
    <message>
        <source>Select %1</source>
        <extracomment>Select whatever type of files the page contains. Example: &apos;Loader Mods&apos;</extracomment>
        <translation>Выбор: %1</translation>
    </message>
    <message>
        <source>You are about to remove %1 items.
This may be permanent and they will be gone from the folder.

Are you sure?</source>
        <translation>Вы собираетесь удалить элементы: %1.
Возможно, безвозвратно: они пропадут из папки.

Вы уверены?</translation>
    </message>
    <message>
        <source>You are about to remove the folder &quot;%1&quot;.
This may be permanent and it will be gone from the parent folder.

Are you sure?</source>
        <translation>Вы собираетесь удалить папку «%1».
Возможно, безвозвратно: она пропадёт из родительской папки.

Вы уверены?</translation>
    </message>
    <message>
        <source>Confirm Removal</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>If you remove this resource while the game is running it may crash your game.
Are you sure you want to do this?</source>
        <translation>Если удалить этот ресурс во время игры, игра может вылететь.
Вы уверены, что хотите продолжить?</translation>
    </message>
    <message>
        <source>Context menu</source>
        <translation>Контекстное меню</translation>
    </message>
    <message>
        <source>Download unavailable</source>
        <translation>Загрузка недоступна</translation>
    </message>
    <message>
        <source>Downloading from the online mod platforms is not available in this version of the launcher.</source>
        <translation>В этой версии лаунчера нельзя скачивать с сетевых площадок модов.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Confirm Update</source>
        <translation>Подтверждение обновления</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Прервано</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is up-to-date! :)</source>
        <translation>«%1» — последней версии! :)</translation>
    </message>
    <message>
        <source>Update checker</source>
        <translation>Проверка обновлений</translation>
    </message>
    <message>
        <source>Download stopped by user.</source>
        <translation>Загрузка остановлена пользователем.</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Предупреждения</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
</context>
<context>
    <name>ExternalToolsPage</name>
    <message>
        <source>The tool is not available in this build.</source>
        <translation>В этой сборке лаунчера инструмент недоступен.</translation>
    </message>
    <message>
        <source>&amp;Editors</source>
        <translation>&amp;Редакторы</translation>
    </message>
    <message>
        <source>&amp;Text Editor</source>
        <translation>&amp;Текстовый редактор</translation>
    </message>
    <message>
        <source>Used to edit component JSON files.</source>
        <translation>Для правки JSON-файлов компонентов.</translation>
    </message>
    <message>
        <source>&amp;MCEdit</source>
        <translation>&amp;MCEdit</translation>
    </message>
    <message>
        <source>&amp;Profilers</source>
        <translation>&amp;Профилировщики</translation>
    </message>
    <message>
        <source>Profilers are accessible through the Launch dropdown menu.</source>
        <translation>Профилировщики доступны в выпадающем меню «Запустить».</translation>
    </message>
    <message>
        <source>J&amp;Profiler</source>
        <translation>J&amp;Profiler</translation>
    </message>
    <message>
        <source>&amp;VisualVM</source>
        <translation>&amp;VisualVM</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Проверить</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Инструменты</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>JProfiler Folder</source>
        <translation>Папка JProfiler</translation>
    </message>
    <message>
        <source>Error while checking JProfiler install:
%1</source>
        <translation>Ошибка при проверке установки JProfiler:
%1</translation>
    </message>
    <message>
        <source>JProfiler setup seems to be OK</source>
        <translation>JProfiler, похоже, настроен правильно</translation>
    </message>
    <message>
        <source>VisualVM Executable</source>
        <translation>Исполняемый файл VisualVM</translation>
    </message>
    <message>
        <source>Error while checking VisualVM install:
%1</source>
        <translation>Ошибка при проверке установки VisualVM:
%1</translation>
    </message>
    <message>
        <source>VisualVM setup seems to be OK</source>
        <translation>VisualVM, похоже, настроен правильно</translation>
    </message>
    <message>
        <source>MCEdit Application</source>
        <translation>Приложение MCEdit</translation>
    </message>
    <message>
        <source>Error while checking MCEdit install:
%1</source>
        <translation>Ошибка при проверке установки MCEdit:
%1</translation>
    </message>
    <message>
        <source>MCEdit setup seems to be OK</source>
        <translation>MCEdit, похоже, настроен правильно</translation>
    </message>
    <message>
        <source>Text Editor</source>
        <translation>Текстовый редактор</translation>
    </message>
    <message>
        <source>Invalid</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>The file chosen does not seem to be an executable</source>
        <translation>Выбранный файл, похоже, не является исполняемым</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;%1&quot;&gt;MCEdit Website&lt;/a&gt; - Used as world editor in the instance Worlds menu.</source>
        <translation>&lt;a href=&quot;%1&quot;&gt;Сайт MCEdit&lt;/a&gt; — редактор миров в меню «Миры» сборки.</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;%1&quot;&gt;JProfiler Website&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;%1&quot;&gt;Сайт JProfiler&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;%1&quot;&gt;VisualVM Website&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;%1&quot;&gt;Сайт VisualVM&lt;/a&gt;</translation>
    </message>
</context>
<context>
    <name>ExtractNatives</name>
    <message>
        <source>Couldn&apos;t extract native jar &apos;%1&apos; to destination &apos;%2&apos;</source>
        <translation>Не удалось распаковать нативный jar «%1» в «%2»</translation>
    </message>
</context>
<context>
    <name>FS</name>
    <message>
        <source>permission denied</source>
        <translation>нет прав доступа</translation>
    </message>
    <message>
        <source>the file or its folder does not exist</source>
        <translation>файла или его папки не существует</translation>
    </message>
    <message>
        <source>there is no space left on the disk</source>
        <translation>на диске не осталось места</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>диск доступен только для чтения</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>это папка</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>часть пути — не папка</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>слишком длинное имя</translation>
    </message>
    <message>
        <source>too many files are open</source>
        <translation>открыто слишком много файлов</translation>
    </message>
    <message>
        <source>the disk reported a read or write error</source>
        <translation>диск сообщил об ошибке чтения или записи</translation>
    </message>
    <message>
        <source>the file would be larger than the system allows</source>
        <translation>файл стал бы больше, чем разрешает система</translation>
    </message>
    <message>
        <source>Couldn&apos;t open %1 for writing: %2</source>
        <translation>Не удалось открыть %1 для записи: %2</translation>
    </message>
    <message>
        <source>Error writing data to %1: %2</source>
        <translation>Ошибка записи данных в %1: %2</translation>
    </message>
    <message>
        <source>Error while committing data to %1: %2</source>
        <translation>Ошибка при сохранении данных в %1: %2</translation>
    </message>
    <message>
        <source>Unable to open %1 for reading: %2</source>
        <translation>Не удалось открыть %1 для чтения: %2</translation>
    </message>
    <message>
        <source>Error reading data from %1: %2</source>
        <translation>Ошибка чтения данных из %1: %2</translation>
    </message>
    <message>
        <source>Unable to create folder %1 (%2): %3</source>
        <translation>Не удалось создать папку %1 (%2): %3</translation>
    </message>
</context>
<context>
    <name>FTB::PackInstallTask</name>
    <message>
        <source>Getting the manifest...</source>
        <translation>Получение манифеста...</translation>
    </message>
    <message>
        <source>Failed to find pack version %1</source>
        <translation>Не удалось найти версию модпака %1</translation>
    </message>
    <message>
        <source>There is no network access to download the pack with.</source>
        <translation>Нет доступа к сети, чтобы скачать модпак.</translation>
    </message>
    <message>
        <source>Invalid FTB manifest.</source>
        <translation>Неверный манифест FTB.</translation>
    </message>
    <message>
        <source>Could not understand pack manifest:
</source>
        <translation>Не удалось разобрать манифест модпака:
</translation>
    </message>
    <message>
        <source>FTB returned a different pack version.</source>
        <translation>FTB вернул другую версию модпака.</translation>
    </message>
    <message>
        <source>Resolving mods...</source>
        <translation>Поиск модов...</translation>
    </message>
    <message>
        <source>Invalid manifest: There&apos;s no information available to download the file &apos;%1&apos;!</source>
        <translation>Неверный манифест: нет сведений, как скачать файл «%1»!</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is hosted on CurseForge, and downloads from CurseForge are not available.</source>
        <translation>Файл «%1» лежит на CurseForge, а загрузки с CurseForge недоступны.</translation>
    </message>
    <message>
        <source>Could not start resolving the pack&apos;s CurseForge files.</source>
        <translation>Не удалось начать поиск файлов модпака на CurseForge.</translation>
    </message>
    <message>
        <source>Creating the instance...</source>
        <translation>Создание сборки...</translation>
    </message>
    <message>
        <source>Could not save the components of the new instance.</source>
        <translation>Не удалось сохранить компоненты новой сборки.</translation>
    </message>
    <message>
        <source>Could not save the settings of the new instance.</source>
        <translation>Не удалось сохранить настройки новой сборки.</translation>
    </message>
    <message>
        <source>Downloading mods...</source>
        <translation>Загрузка модов...</translation>
    </message>
    <message>
        <source>Mod download</source>
        <translation>Загрузка модов</translation>
    </message>
    <message>
        <source>Invalid FTB download entry: %1</source>
        <translation>Неверная запись загрузки FTB: %1</translation>
    </message>
    <message>
        <source>The FTB manifest has no client files.</source>
        <translation>В манифесте FTB нет файлов клиента.</translation>
    </message>
</context>
<context>
    <name>FTB::ResolveTask</name>
    <message>
        <source>Invalid manifest: There&apos;s no information available to download the file &apos;%1&apos;!</source>
        <translation>Неверный манифест: нет сведений, как скачать файл «%1»!</translation>
    </message>
    <message>
        <source>These files are not available for download in third party launchers, and there is no way to add them by hand here: %1</source>
        <translation>Эти файлы нельзя скачать в сторонних лаунчерах, и добавить их вручную здесь тоже нельзя: %1</translation>
    </message>
    <message>
        <source>Blocked files found</source>
        <translation>Найдены заблокированные файлы</translation>
    </message>
    <message>
        <source>The following files are not available for download in third party launchers.&lt;br/&gt;You will need to manually download them and add them to the instance.</source>
        <translation>Следующие файлы нельзя скачать в сторонних лаунчерах.&lt;br/&gt;Скачайте их вручную и добавьте в сборку.</translation>
    </message>
</context>
<context>
    <name>FTBImportAPP::FilterModel</name>
    <message>
        <source>Sort by Name</source>
        <translation>По названию</translation>
    </message>
    <message>
        <source>Sort by Game Version</source>
        <translation>По версии игры</translation>
    </message>
</context>
<context>
    <name>FTBImportAPP::ImportFTBPage</name>
    <message>
        <source>Note: Many recent FTB modpacks are also available from CurseForge! Also, if your FTB instances are not in the default location, select it using the button next to search.</source>
        <translation>Примечание: многие новые модпаки FTB есть и на CurseForge! Если ваши сборки FTB лежат не в обычном месте, выберите папку кнопкой рядом с поиском.</translation>
    </message>
    <message>
        <source>Search and filter...</source>
        <translation>Поиск и фильтр...</translation>
    </message>
    <message>
        <source>Select FTBApp instances directory</source>
        <translation>Выберите папку сборок приложения FTB</translation>
    </message>
    <message>
        <source>FTB app instances</source>
        <translation>Сборки приложения FTB</translation>
    </message>
    <message>
        <source>Sort order</source>
        <translation>Порядок сортировки</translation>
    </message>
    <message>
        <source>FTB App Import</source>
        <translation>Импорт из приложения FTB</translation>
    </message>
</context>
<context>
    <name>FTBImportAPP::ListModel</name>
    <message>
        <source>Minecraft %1</source>
        <translation>Minecraft %1</translation>
    </message>
</context>
<context>
    <name>FTBImportAPP::PackInstallTask</name>
    <message>
        <source>Copying files...</source>
        <translation>Копирование файлов...</translation>
    </message>
    <message>
        <source>Could not copy all files of %1.</source>
        <translation>Не удалось скопировать все файлы %1.</translation>
    </message>
    <message>
        <source>Copying settings...</source>
        <translation>Копирование настроек...</translation>
    </message>
    <message>
        <source>The instance starts Java with the arguments the FTB app gave it: %1</source>
        <translation>Сборка запускает Java с аргументами, заданными приложением FTB: %1</translation>
    </message>
</context>
<context>
    <name>FastFileIconProvider</name>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
</context>
<context>
    <name>FileIgnoreProxy</name>
    <message numerus="yes">
        <source>%Ln byte</source>
        <comment>file size</comment>
        <translation>
            <numerusform>%Ln байт</numerusform>
            <numerusform>%Ln байта</numerusform>
            <numerusform>%Ln байт</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln bytes</source>
        <comment>file size</comment>
        <translation>
            <numerusform>%Ln байт</numerusform>
            <numerusform>%Ln байта</numerusform>
            <numerusform>%Ln байт</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Flame::FileResolvingTask</name>
    <message>
        <source>Resolving mod IDs...</source>
        <translation>Поиск идентификаторов модов...</translation>
    </message>
    <message>
        <source>The file %1 has a name that leads to an arbitrary location (%2). This is a security risk and isn&apos;t allowed.</source>
        <translation>Имя файла %1 ведёт в произвольное место (%2). Это угроза безопасности, так нельзя.</translation>
    </message>
    <message>
        <source>Invalid data returned from the API.</source>
        <translation>API вернул неверные данные.</translation>
    </message>
    <message>
        <source>Parsing API response from CurseForge for &apos;%1&apos;...</source>
        <translation>Разбор ответа CurseForge для «%1»...</translation>
    </message>
</context>
<context>
    <name>FlameCheckUpdate</name>
    <message>
        <source>Preparing resources for CurseForge...</source>
        <translation>Подготовка ресурсов для CurseForge...</translation>
    </message>
    <message>
        <source>Parsing the API response from CurseForge for &apos;%1&apos;...</source>
        <translation>Разбор ответа CurseForge для «%1»...</translation>
    </message>
    <message>
        <source>Parsing API response from CurseForge for &apos;%1&apos;...</source>
        <translation>Разбор ответа CurseForge для «%1»...</translation>
    </message>
    <message>
        <source>Resource has a new update available, but is not downloadable using CurseForge.</source>
        <translation>Для ресурса есть обновление, но скачать его через CurseForge нельзя.</translation>
    </message>
</context>
<context>
    <name>FlameCreationTask</name>
    <message>
        <source>Could not understand pack manifest:
</source>
        <translation>Не удалось разобрать манифест модпака:
</translation>
    </message>
    <message>
        <source> (version %1)</source>
        <translation> (версия %1)</translation>
    </message>
    <message>
        <source>Could not keep the pack manifest in the instance.</source>
        <translation>Не удалось сохранить манифест модпака в сборке.</translation>
    </message>
    <message>
        <source>The overrides has a path that leads to an arbitrary location (%1). This is a security risk and isn&apos;t allowed.</source>
        <translation>Путь в overrides ведёт в произвольное место (%1). Это угроза безопасности, так нельзя.</translation>
    </message>
    <message>
        <source>Could not rename the overrides folder:
</source>
        <translation>Не удалось переименовать папку overrides:
</translation>
    </message>
    <message>
        <source>The specified overrides folder (%1) is missing. Maybe the modpack was already used before?</source>
        <translation>Указанной папки overrides (%1) нет. Возможно, модпак уже использовался?</translation>
    </message>
    <message>
        <source>Unknown mod loader in manifest: %1</source>
        <translation>Неизвестный загрузчик модов в манифесте: %1</translation>
    </message>
    <message>
        <source>Mysterious trailing dots removed from Minecraft version while importing pack.</source>
        <translation>При импорте модпака из версии Minecraft убраны лишние точки в конце.</translation>
    </message>
    <message>
        <source>The recommended memory of the modpack exceeds 90% of your system RAM—reducing it from %1 MiB to %2 MiB!</source>
        <translation>Рекомендуемая модпаком память превышает 90% памяти системы: уменьшаем с %1 МиБ до %2 МиБ!</translation>
    </message>
    <message>
        <source>Unable to resolve mod IDs:
</source>
        <translation>Не удалось найти идентификаторы модов:
</translation>
    </message>
    <message>
        <source>No loader version set for modpack!</source>
        <translation>Для модпака не задана версия загрузчика!</translation>
    </message>
    <message>
        <source>Failed to get local metadata index for %1</source>
        <translation>Не удалось получить локальный индекс метаданных для %1</translation>
    </message>
    <message>
        <source>Failed to find version for %1 loader</source>
        <translation>Не удалось найти версию загрузчика %1</translation>
    </message>
    <message>
        <source>CurseForge does not describe the file %1 of project %2 that the pack names.</source>
        <translation>CurseForge не описывает файл %1 проекта %2, названный в модпаке.</translation>
    </message>
    <message>
        <source>The file %1 has a name that leads to an arbitrary location (%2). This is a security risk and isn&apos;t allowed.</source>
        <translation>Имя файла %1 ведёт в произвольное место (%2). Это угроза безопасности, так нельзя.</translation>
    </message>
    <message>
        <source>Blocked mods found</source>
        <translation>Найдены заблокированные моды</translation>
    </message>
    <message>
        <source>The following files are not available for download in third party launchers.&lt;br/&gt;You will need to manually download them and add them to the instance.</source>
        <translation>Следующие файлы нельзя скачать в сторонних лаунчерах.&lt;br/&gt;Скачайте их вручную и добавьте в сборку.</translation>
    </message>
    <message>
        <source>Copying Blocked Mods...</source>
        <translation>Копирование заблокированных модов...</translation>
    </message>
    <message>
        <source>Copying Blocked Mods (%1 out of %2 are done)</source>
        <translation>Копирование заблокированных модов (готово %1 из %2)</translation>
    </message>
    <message>
        <source>Mod Download Flame</source>
        <translation>Загрузка модов с CurseForge</translation>
    </message>
    <message>
        <source>The file %1 comes without a checksum to check its download against.</source>
        <translation>У файла %1 нет контрольной суммы для проверки загрузки.</translation>
    </message>
    <message>
        <source>%1 out of %2 complete</source>
        <translation>Готово %1 из %2</translation>
    </message>
    <message>
        <source>Downloading mods...</source>
        <translation>Загрузка модов...</translation>
    </message>
    <message>
        <source>The file %1 cannot be made on this system: %2.</source>
        <translation>Файл %1 нельзя создать в этой системе: %2.</translation>
    </message>
    <message>
        <source>The file %1 has a download address that is not an https address (%2).</source>
        <translation>Адрес загрузки файла %1 — не адрес https (%2).</translation>
    </message>
    <message>
        <source>The pack names %1 and %2, which are one file.</source>
        <translation>Модпак называет %1 и %2, а это один и тот же файл.</translation>
    </message>
    <message>
        <source>The pack places %2 below %1, which is one of its files.</source>
        <translation>Модпак кладёт %2 внутрь %1, а это один из его файлов.</translation>
    </message>
</context>
<context>
    <name>FlameManagedPackPage</name>
    <message>
        <source>CurseForge pack</source>
        <translation>Модпак CurseForge</translation>
    </message>
</context>
<context>
    <name>FlamePackExportTask</name>
    <message>
        <source>Searching for files...</source>
        <translation>Поиск файлов...</translation>
    </message>
    <message>
        <source>Could not search for files</source>
        <translation>Не удалось найти файлы</translation>
    </message>
    <message>
        <source>Finding file hashes...</source>
        <translation>Вычисление хешей файлов...</translation>
    </message>
    <message>
        <source>Finding versions for hashes...</source>
        <translation>Поиск версий по хешам...</translation>
    </message>
    <message>
        <source>Parsing API response from CurseForge for &apos;%1&apos;...</source>
        <translation>Разбор ответа CurseForge для «%1»...</translation>
    </message>
    <message>
        <source>Finding project info from CurseForge...</source>
        <translation>Получение сведений о проектах с CurseForge...</translation>
    </message>
    <message>
        <source>Could not ask CurseForge for the projects of the pack</source>
        <translation>Не удалось запросить у CurseForge проекты модпака</translation>
    </message>
    <message>
        <source>The instance was removed during the export</source>
        <translation>Сборка была удалена во время экспорта</translation>
    </message>
    <message>
        <source>Adding files...</source>
        <translation>Добавление файлов...</translation>
    </message>
</context>
<context>
    <name>FlamePage</name>
    <message>
        <source>Sort by Featured</source>
        <translation>Рекомендуемые</translation>
    </message>
    <message>
        <source>Sort by Popularity</source>
        <translation>По популярности</translation>
    </message>
    <message>
        <source>Sort by Last Updated</source>
        <translation>По дате обновления</translation>
    </message>
    <message>
        <source>Sort by Name</source>
        <translation>По названию</translation>
    </message>
    <message>
        <source>Sort by Author</source>
        <translation>По автору</translation>
    </message>
    <message>
        <source>Sort by Total Downloads</source>
        <translation>По числу загрузок</translation>
    </message>
    <message>
        <source>Note: CurseForge allows creators to block access to third-party tools like Quarn Launcher. As such, you may need to manually download some mods to be able to install a modpack.</source>
        <translation>Примечание: CurseForge позволяет авторам закрывать доступ сторонним программам вроде TorvellaHold. Поэтому для установки модпака некоторые моды, возможно, придётся скачать вручную.</translation>
    </message>
</context>
<context>
    <name>FoldersTask</name>
    <message>
        <source>Failed to create folder for Minecraft binaries.</source>
        <translation>Не удалось создать папку для файлов Minecraft.</translation>
    </message>
</context>
<context>
    <name>Ftb::FilterModel</name>
    <message>
        <source>Sort by Plays</source>
        <translation>По числу игр</translation>
    </message>
    <message>
        <source>Sort by Installs</source>
        <translation>По числу установок</translation>
    </message>
    <message>
        <source>Sort by Name</source>
        <translation>По названию</translation>
    </message>
</context>
<context>
    <name>FtbPage</name>
    <message>
        <source>Note: Many recent FTB modpacks are also available from CurseForge!</source>
        <translation>Примечание: многие новые модпаки FTB есть и на CurseForge!</translation>
    </message>
    <message>
        <source>Search and filter...</source>
        <translation>Поиск и фильтр...</translation>
    </message>
    <message>
        <source>Version selected:</source>
        <translation>Выбрана версия:</translation>
    </message>
    <message>
        <source>FTB packs</source>
        <translation>Модпаки FTB</translation>
    </message>
    <message>
        <source>Sort order</source>
        <translation>Порядок сортировки</translation>
    </message>
</context>
<context>
    <name>GameType</name>
    <message>
        <source>Survival</source>
        <translation>Выживание</translation>
    </message>
    <message>
        <source>Creative</source>
        <translation>Творчество</translation>
    </message>
    <message>
        <source>Adventure</source>
        <translation>Приключение</translation>
    </message>
    <message>
        <source>Spectator</source>
        <translation>Наблюдение</translation>
    </message>
    <message>
        <source>Unknown (%1)</source>
        <translation>Неизвестно (%1)</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>Не задан</translation>
    </message>
</context>
<context>
    <name>GenericProfiler</name>
    <message>
        <source>Started process: %1</source>
        <translation>Запущен процесс: %1</translation>
    </message>
</context>
<context>
    <name>GetModDependenciesTask</name>
    <message>
        <source>Get dependencies</source>
        <translation>Получение зависимостей</translation>
    </message>
    <message>
        <source>A network error occurred. Could not load project dependencies:%1</source>
        <translation>Ошибка сети. Не удалось загрузить зависимости проекта:%1</translation>
    </message>
</context>
<context>
    <name>GetSkinStep</name>
    <message>
        <source>Getting skin.</source>
        <translation>Получение скина.</translation>
    </message>
    <message>
        <source>Got skin</source>
        <translation>Скин получен</translation>
    </message>
</context>
<context>
    <name>GuiUtil</name>
    <message>
        <source>Confirm Upload</source>
        <translation>Подтверждение отправки</translation>
    </message>
    <message>
        <source>You are about to upload &quot;%1&quot; to %2.
You should double-check for personal information.

Are you sure?</source>
        <translation>Вы собираетесь отправить «%1» на %2.
Проверьте, нет ли там личных данных.

Вы уверены?</translation>
    </message>
    <message>
        <source>Confirm Truncation</source>
        <translation>Подтверждение обрезки</translation>
    </message>
    <message>
        <source>The log has %1 lines, exceeding </source>
        <translation>В журнале %1 строк, это больше, чем разрешает </translation>
    </message>
    <message>
        <source>&apos; limit of %2.
The launcher can keep the first %3 and last %4 lines, trimming the middle.

If you choose &apos;No&apos;, </source>
        <translation> (не более %2).
Лаунчер может оставить первые %3 и последние %4 строк, вырезав середину.

Если выбрать «Нет», </translation>
    </message>
    <message>
        <source> will only keep the first %2 lines, cutting off potentially useful info like crashes at the end.

Proceed with truncation?</source>
        <translation> сохранит только первые %2 строк и отрежет, возможно, полезные сведения в конце, например о вылете.

Обрезать журнал?</translation>
    </message>
    <message>
        <source>Failed to upload logs!</source>
        <translation>Не удалось отправить журналы!</translation>
    </message>
    <message>
        <source>Logs upload aborted</source>
        <translation>Отправка журналов прервана</translation>
    </message>
    <message>
        <source>The task has been aborted by the user.</source>
        <translation>Задача прервана пользователем.</translation>
    </message>
    <message>
        <source>Upload finished</source>
        <translation>Отправка завершена</translation>
    </message>
    <message>
        <source>The &lt;a href=&quot;%1&quot;&gt;link to the uploaded log&lt;/a&gt; has been placed in your clipboard.</source>
        <translation>&lt;a href=&quot;%1&quot;&gt;Ссылка на отправленный журнал&lt;/a&gt; скопирована в буфер обмена.</translation>
    </message>
    <message>
        <source>You are about to upload the selected screenshot to %1.
You should double-check for personal information.

Are you sure?</source>
        <translation>Вы собираетесь отправить выбранный снимок экрана на %1.
Проверьте, нет ли там личных данных.

Вы уверены?</translation>
    </message>
    <message>
        <source>You are about to upload %1 screenshots to %2.
You should double-check for personal information.

Are you sure?</source>
        <translation>Вы собираетесь отправить снимки экрана (%1) на %2.
Проверьте, нет ли там личных данных.

Вы уверены?</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Failed to upload screenshots!</source>
        <translation>Не удалось отправить снимки экрана!</translation>
    </message>
    <message>
        <source>Screenshots upload aborted</source>
        <translation>Отправка снимков экрана прервана</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>The &lt;a href=&quot;%1&quot;&gt;link  to the uploaded album&lt;/a&gt; has been placed in your clipboard.</source>
        <translation>&lt;a href=&quot;%1&quot;&gt;Ссылка на отправленный альбом&lt;/a&gt; скопирована в буфер обмена.</translation>
    </message>
    <message>
        <source>The &lt;a href=&quot;%1&quot;&gt;link  to the uploaded screenshot&lt;/a&gt; has been placed in your clipboard.</source>
        <translation>&lt;a href=&quot;%1&quot;&gt;Ссылка на отправленный снимок экрана&lt;/a&gt; скопирована в буфер обмена.</translation>
    </message>
</context>
<context>
    <name>IconPickerDialog</name>
    <message>
        <source>Pick icon</source>
        <translation>Выбор значка</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Поиск...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Add Icon</source>
        <translation>Добавить значок</translation>
    </message>
    <message>
        <source>Remove Icon</source>
        <translation>Удалить значок</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Select Icons</source>
        <translation>Выберите значки</translation>
    </message>
    <message>
        <source>Icons %1</source>
        <translation>Значки %1</translation>
    </message>
    <message>
        <source>Delete icon</source>
        <translation>Удаление значка</translation>
    </message>
    <message>
        <source>The icon &quot;%1&quot; could not be moved to the trash.
Delete it permanently?</source>
        <translation>Значок «%1» не удалось переместить в корзину.
Удалить его навсегда?</translation>
    </message>
</context>
<context>
    <name>ImgurUpload</name>
    <message>
        <source>Could not open file %1 for reading: %2</source>
        <translation>Не удалось открыть файл %1 для чтения: %2</translation>
    </message>
</context>
<context>
    <name>ImportPage</name>
    <message>
        <source>This url isn&apos;t a valid modpack !</source>
        <translation>По этому адресу нет подходящего модпака!</translation>
    </message>
    <message>
        <source>The modpack %1 is blocked for third-parties! Please download it manually.</source>
        <translation>Модпак %1 закрыт для сторонних программ! Скачайте его вручную.</translation>
    </message>
    <message>
        <source>The modpack %1 is offered at an address that is not secure; it is not downloaded.</source>
        <translation>Модпак %1 предлагается по незащищённому адресу; он не скачивается.</translation>
    </message>
    <message>
        <source>Local file or link to a direct download:</source>
        <translation>Локальный файл или прямая ссылка на загрузку:</translation>
    </message>
    <message>
        <source>http://</source>
        <translation>http://</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>The following file types are implemented (both for local files and URLs):</source>
        <translation>Поддерживаются такие файлы (и локальные, и по ссылке):</translation>
    </message>
    <message>
        <source>- CurseForge modpacks (ZIP / curseforge:// URL)</source>
        <translation>— модпаки CurseForge (ZIP / ссылка curseforge://)</translation>
    </message>
    <message>
        <source>- Modrinth modpacks (ZIP and mrpack)</source>
        <translation>— модпаки Modrinth (ZIP и mrpack)</translation>
    </message>
    <message>
        <source>- Quarn Launcher, Dravix or Ostrevo exported instances (ZIP)</source>
        <translation>— экспортированные сборки TorvellaHold, Dravix или Ostrevo (ZIP)</translation>
    </message>
    <message>
        <source>- Technic modpacks (ZIP)</source>
        <translation>— модпаки Technic (ZIP)</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>The modpack cannot be looked up: CurseForge is not available.</source>
        <translation>Модпак нельзя найти: CurseForge недоступен.</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Supported files</source>
        <translation>Поддерживаемые файлы</translation>
    </message>
    <message>
        <source>Modrinth pack</source>
        <translation>Модпак Modrinth</translation>
    </message>
    <message>
        <source>Choose modpack</source>
        <translation>Выберите модпак</translation>
    </message>
</context>
<context>
    <name>ImportResourceDialog</name>
    <message>
        <source>Choose instance to import to</source>
        <translation>Выберите сборку для импорта</translation>
    </message>
    <message>
        <source>Choose the instance you would like to import this %1 to.</source>
        <translation>Выберите сборку, в которую импортировать: %1.</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Файл: %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>InfoFrame</name>
    <message>
        <source>License: %1</source>
        <translation>Лицензия: %1</translation>
    </message>
    <message>
        <source>Report issues to: </source>
        <translation>Сообщать о проблемах: </translation>
    </message>
</context>
<context>
    <name>InstallLoaderDialog</name>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Обновить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>NeoForge</source>
        <translation>NeoForge</translation>
    </message>
    <message>
        <source>Forge</source>
        <translation>Forge</translation>
    </message>
    <message>
        <source>Fabric</source>
        <translation>Fabric</translation>
    </message>
    <message>
        <source>Quilt</source>
        <translation>Quilt</translation>
    </message>
    <message>
        <source>LiteLoader</source>
        <translation>LiteLoader</translation>
    </message>
    <message>
        <source>Install Loader</source>
        <translation>Установить загрузчик</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Could not install %1 %2: the component&apos;s local changes could not be removed.</source>
        <translation>Не удалось установить %1 %2: не удалось убрать локальные изменения компонента.</translation>
    </message>
</context>
<context>
    <name>InstallLoaderPage</name>
    <message>
        <source>No versions are currently available for Minecraft %1</source>
        <translation>Сейчас нет доступных версий для Minecraft %1</translation>
    </message>
</context>
<context>
    <name>InstanceCopyTask</name>
    <message>
        <source>Copying instance %1</source>
        <translation>Копирование сборки %1</translation>
    </message>
    <message>
        <source>Instance folder copy failed.</source>
        <translation>Не удалось скопировать папку сборки.</translation>
    </message>
    <message>
        <source>Instance folder copy has been aborted.</source>
        <translation>Копирование папки сборки прервано.</translation>
    </message>
</context>
<context>
    <name>InstanceCreationTask</name>
    <message>
        <source>Error while creating new instance:
%1</source>
        <translation>Ошибка при создании сборки:
%1</translation>
    </message>
    <message>
        <source>Error while creating new instance.</source>
        <translation>Ошибка при создании сборки.</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>Downloading game files</source>
        <translation>Загрузка файлов игры</translation>
    </message>
    <message>
        <source>Could not download game files: %1</source>
        <translation>Не удалось скачать файлы игры: %1</translation>
    </message>
</context>
<context>
    <name>InstanceImportTask</name>
    <message>
        <source>Downloading modpack:
%1</source>
        <translation>Загрузка модпака:
%1</translation>
    </message>
    <message>
        <source>Modpacks cannot be downloaded without the launcher&apos;s download cache.</source>
        <translation>Без кеша загрузок лаунчера модпаки скачивать нельзя.</translation>
    </message>
    <message>
        <source>Modpack download</source>
        <translation>Загрузка модпака</translation>
    </message>
    <message>
        <source>Attempting to determine instance type</source>
        <translation>Определение типа сборки</translation>
    </message>
    <message>
        <source>Unable to open supplied modpack zip file.</source>
        <translation>Не удалось открыть указанный zip-файл модпака.</translation>
    </message>
    <message>
        <source>Archive does not contain a recognized modpack type.</source>
        <translation>В архиве нет модпака известного типа.</translation>
    </message>
    <message>
        <source>Extracting modpack</source>
        <translation>Распаковка модпака</translation>
    </message>
    <message>
        <source>Technic packs cannot be imported by this launcher yet.</source>
        <translation>Этот лаунчер пока не умеет импортировать модпаки Technic.</translation>
    </message>
    <message>
        <source>CurseForge packs cannot be imported by this launcher yet.</source>
        <translation>Этот лаунчер пока не умеет импортировать модпаки CurseForge.</translation>
    </message>
    <message>
        <source>Modrinth packs cannot be imported by this launcher yet.</source>
        <translation>Этот лаунчер пока не умеет импортировать модпаки Modrinth.</translation>
    </message>
    <message>
        <source>The pack&apos;s version is not known.</source>
        <translation>Версия модпака неизвестна.</translation>
    </message>
    <message>
        <source>The pack could not be read.</source>
        <translation>Не удалось прочитать модпак.</translation>
    </message>
    <message>
        <source>The platform published no usable checksum for this pack file, so it was not imported.</source>
        <translation>Площадка не опубликовала пригодной контрольной суммы этого файла модпака, поэтому он не импортирован.</translation>
    </message>
    <message>
        <source>The downloaded pack file does not match the checksum its platform published, so it was not imported.</source>
        <translation>Скачанный файл модпака не совпадает с контрольной суммой, опубликованной площадкой, поэтому он не импортирован.</translation>
    </message>
    <message>
        <source>%1 is a packwiz pack: packwiz packs are not a supported pack format. Export it as a Modrinth or CurseForge pack with packwiz, and import that instead.</source>
        <translation>%1 — модпак packwiz, а этот формат не поддерживается. Экспортируйте его в packwiz как модпак Modrinth или CurseForge и импортируйте его.</translation>
    </message>
    <message>
        <source>The pack&apos;s archive holds an override with a path that leads to an arbitrary location (%1). This is a security risk and isn&apos;t allowed.</source>
        <translation>В архиве модпака есть файл overrides, путь которого ведёт в произвольное место (%1). Это угроза безопасности, так нельзя.</translation>
    </message>
    <message>
        <source>The overrides has a path that leads to an arbitrary location (%1). This is a security risk and isn&apos;t allowed.</source>
        <translation>Путь в overrides ведёт в произвольное место (%1). Это угроза безопасности, так нельзя.</translation>
    </message>
    <message>
        <source>The pack&apos;s override %1 cannot be made on this system: %2.</source>
        <translation>Файл overrides %1 модпака нельзя создать в этой системе: %2.</translation>
    </message>
    <message>
        <source>The pack&apos;s archive holds %1 and %2, which name one file.</source>
        <translation>В архиве модпака есть %1 и %2, а это один и тот же файл.</translation>
    </message>
    <message>
        <source>The pack&apos;s archive holds the file %1 and %2 below it, as if it were a folder.</source>
        <translation>В архиве модпака есть файл %1 и внутри него %2, как будто это папка.</translation>
    </message>
    <message>
        <source>%1 holds no modrinth.index.json at the top of its archive: a Modrinth pack describes itself there.</source>
        <translation>В архиве %1 нет modrinth.index.json в корне: модпак Modrinth описывает себя там.</translation>
    </message>
</context>
<context>
    <name>InstanceList</name>
    <message>
        <source>%1 Instance</source>
        <translation>Сборка %1</translation>
    </message>
</context>
<context>
    <name>InstancePageProvider</name>
    <message>
        <source>Edit Instance (%1)</source>
        <translation>Изменить сборку (%1)</translation>
    </message>
</context>
<context>
    <name>InstanceSettingsPage</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
</context>
<context>
    <name>InstanceStaging</name>
    <message>
        <source>Could not create staging folder</source>
        <translation>Не удалось создать временную папку</translation>
    </message>
    <message>
        <source>The instance list went away before the instance could be committed.</source>
        <translation>Список сборок пропал раньше, чем сборку удалось сохранить.</translation>
    </message>
    <message>
        <source>Failed to commit instance, even after multiple retries. It is being blocked by something.</source>
        <translation>Не удалось сохранить сборку даже после нескольких попыток: что-то мешает.</translation>
    </message>
</context>
<context>
    <name>InstanceView</name>
    <message>
        <source>Welcome!</source>
        <translation>Добро пожаловать!</translation>
    </message>
    <message>
        <source>Click &quot;Add Instance&quot; to get started.</source>
        <translation>Нажмите «Добавить сборку», чтобы начать.</translation>
    </message>
</context>
<context>
    <name>InstanceWindow</name>
    <message>
        <source>Console window for </source>
        <translation>Окно консоли: </translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>&amp;Launch</source>
        <translation>&amp;Запустить</translation>
    </message>
    <message>
        <source>Launch the instance</source>
        <translation>Запустить игру</translation>
    </message>
    <message>
        <source>&amp;Kill</source>
        <translation>За&amp;вершить</translation>
    </message>
    <message>
        <source>Kill the running instance</source>
        <translation>Принудительно закрыть запущенную игру</translation>
    </message>
    <message>
        <source>Ctrl+K</source>
        <translation>Ctrl+K</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>JProfiler</name>
    <message>
        <source>Listening on port: %1</source>
        <translation>Слушает порт: %1</translation>
    </message>
</context>
<context>
    <name>JVisualVM</name>
    <message>
        <source>VisualVM started</source>
        <translation>VisualVM запущен</translation>
    </message>
</context>
<context>
    <name>Java</name>
    <message>
        <source>Refusing to download Java from %1: only https addresses are allowed.</source>
        <translation>Java с %1 не скачивается: разрешены только адреса https.</translation>
    </message>
    <message>
        <source>The Java download %1 has no checksum to check it against.</source>
        <translation>У загрузки Java %1 нет контрольной суммы для проверки.</translation>
    </message>
</context>
<context>
    <name>Java::ArchiveDownloadTask</name>
    <message>
        <source>The download cache is not available.</source>
        <translation>Кеш загрузок недоступен.</translation>
    </message>
    <message>
        <source>The Java archive address %1 names no usable file.</source>
        <translation>Адрес архива Java %1 не указывает на пригодный файл.</translation>
    </message>
    <message>
        <source>Extracting Java</source>
        <translation>Распаковка Java</translation>
    </message>
    <message>
        <source>Unable to open supplied zip file.</source>
        <translation>Не удалось открыть указанный zip-файл.</translation>
    </message>
    <message>
        <source>No files were found in the supplied zip file.</source>
        <translation>В указанном zip-файле нет файлов.</translation>
    </message>
    <message>
        <source>The Java archive holds a link that leads outside its folder: %1</source>
        <translation>В архиве Java есть ссылка, ведущая за пределы его папки: %1</translation>
    </message>
</context>
<context>
    <name>Java::InstallDialog</name>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Обновить</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Mojang</source>
        <translation>Mojang</translation>
    </message>
    <message>
        <source>Adoptium</source>
        <translation>Adoptium</translation>
    </message>
    <message>
        <source>Azul Zulu</source>
        <translation>Azul Zulu</translation>
    </message>
    <message>
        <source>IBM Semeru Open</source>
        <translation>IBM Semeru Open</translation>
    </message>
    <message>
        <source>Install Java</source>
        <translation>Установить Java</translation>
    </message>
    <message>
        <source>The Java runtime name &quot;%1&quot; is not a plain folder name.</source>
        <translation>Имя среды Java «%1» не является простым именем папки.</translation>
    </message>
    <message>
        <source>Could not determine Java download type!</source>
        <translation>Не удалось определить тип загрузки Java!</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Рекомендуемые</translation>
    </message>
</context>
<context>
    <name>Java::InstallJavaPage</name>
    <message>
        <source>No Java versions are currently available in the meta.</source>
        <translation>В метаданных сейчас нет доступных версий Java.</translation>
    </message>
    <message>
        <source>Couldn&apos;t load or download the Java version lists!</source>
        <translation>Не удалось загрузить или скачать списки версий Java!</translation>
    </message>
    <message>
        <source>No Java versions are currently available for your OS.</source>
        <translation>Для вашей ОС сейчас нет доступных версий Java.</translation>
    </message>
</context>
<context>
    <name>Java::ManifestDownloadTask</name>
    <message>
        <source>The network is not available.</source>
        <translation>Сеть недоступна.</translation>
    </message>
    <message>
        <source>Refusing to download Java from %1: only https addresses are allowed.</source>
        <translation>Java с %1 не скачивается: разрешены только адреса https.</translation>
    </message>
    <message>
        <source>The Java runtime file %1 has no checksum to check it against.</source>
        <translation>У файла среды Java %1 нет контрольной суммы для проверки.</translation>
    </message>
    <message>
        <source>The Java runtime file %1 would be written outside its folder.</source>
        <translation>Файл среды Java %1 был бы записан за пределами её папки.</translation>
    </message>
</context>
<context>
    <name>Java::RuntimeDownloadTask</name>
    <message>
        <source>Downloading Java</source>
        <translation>Загрузка Java</translation>
    </message>
    <message>
        <source>Failed to find Java binary path</source>
        <translation>Не удалось найти путь к исполняемому файлу Java</translation>
    </message>
</context>
<context>
    <name>Java::RuntimeStaging</name>
    <message>
        <source>The Java runtime name &quot;%1&quot; is not a plain folder name.</source>
        <translation>Имя среды Java «%1» не является простым именем папки.</translation>
    </message>
    <message>
        <source>Could not create the Java folder %1.</source>
        <translation>Не удалось создать папку Java %1.</translation>
    </message>
    <message>
        <source>Could not create a staging folder for %1: %2</source>
        <translation>Не удалось создать временную папку для %1: %2</translation>
    </message>
    <message>
        <source>Nothing was staged for %1.</source>
        <translation>Для %1 ничего не подготовлено.</translation>
    </message>
    <message>
        <source>Could not make room for %1: %2</source>
        <translation>Не удалось освободить место для %1: %2</translation>
    </message>
    <message>
        <source>Could not move the previous runtime %1 aside.</source>
        <translation>Не удалось отодвинуть прежнюю среду %1.</translation>
    </message>
    <message>
        <source>Could not move the new runtime into %1.</source>
        <translation>Не удалось переместить новую среду в %1.</translation>
    </message>
</context>
<context>
    <name>Java::SymlinkTask</name>
    <message>
        <source>Checking for Java binary path</source>
        <translation>Проверка пути к исполняемому файлу Java</translation>
    </message>
    <message>
        <source>Searching for Java binary path</source>
        <translation>Поиск пути к исполняемому файлу Java</translation>
    </message>
    <message>
        <source>Failed to find Java binary path</source>
        <translation>Не удалось найти путь к исполняемому файлу Java</translation>
    </message>
    <message>
        <source>Collecting folders to symlink</source>
        <translation>Сбор папок для символьных ссылок</translation>
    </message>
    <message>
        <source>Symlinking Java binary path</source>
        <translation>Создание символьной ссылки на исполняемый файл Java</translation>
    </message>
</context>
<context>
    <name>JavaChecker</name>
    <message>
        <source>Java checker library could not be found. Please check your installation.</source>
        <translation>Не найдена библиотека проверки Java. Проверьте установку лаунчера.</translation>
    </message>
</context>
<context>
    <name>JavaCommon</name>
    <message>
        <source>You tried to manually set a JVM memory option (using &quot;-XX:PermSize&quot;, &quot;-XX:MaxHeapSize&quot;, &quot;-XX:InitialHeapSize&quot;, &quot;-Xmx&quot; or &quot;-Xms&quot;).
There are dedicated boxes for these in the settings (Java tab, in the Memory group at the top).
This message will be displayed until you remove them from the JVM arguments.</source>
        <translation>Вы вручную задали параметр памяти JVM («-XX:PermSize», «-XX:MaxHeapSize», «-XX:InitialHeapSize», «-Xmx» или «-Xms»).
Для них в настройках есть отдельные поля (вкладка Java, группа «Память» вверху).
Это сообщение будет появляться, пока вы не уберёте их из аргументов JVM.</translation>
    </message>
    <message>
        <source>You tried to pass required Java version argument to the JVM (using &quot;-version:xxx&quot;). This is not safe and will not be allowed.
This message will be displayed until you remove this from the JVM arguments.</source>
        <translation>Вы передали JVM аргумент требуемой версии Java («-version:xxx»). Это небезопасно и не допускается.
Это сообщение будет появляться, пока вы не уберёте его из аргументов JVM.</translation>
    </message>
    <message>
        <source>JVM arguments warning</source>
        <translation>Предупреждение об аргументах JVM</translation>
    </message>
    <message>
        <source>Java test succeeded!&lt;br /&gt;Platform reported: %1&lt;br /&gt;Java version reported: %2&lt;br /&gt;Java vendor reported: %3&lt;br /&gt;</source>
        <translation>Проверка Java прошла успешно!&lt;br /&gt;Платформа: %1&lt;br /&gt;Версия Java: %2&lt;br /&gt;Поставщик Java: %3&lt;br /&gt;</translation>
    </message>
    <message>
        <source>&lt;br /&gt;Warnings:&lt;br /&gt;&lt;font color=&quot;orange&quot;&gt;%1&lt;/font&gt;</source>
        <translation>&lt;br /&gt;Предупреждения:&lt;br /&gt;&lt;font color=&quot;orange&quot;&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Java test success</source>
        <translation>Проверка Java пройдена</translation>
    </message>
    <message>
        <source>The specified Java binary didn&apos;t work with the arguments you provided:&lt;br /&gt;</source>
        <translation>Указанная Java не работает с заданными аргументами:&lt;br /&gt;</translation>
    </message>
    <message>
        <source>Java test failure</source>
        <translation>Проверка Java не пройдена</translation>
    </message>
    <message>
        <source>The specified Java binary didn&apos;t work.&lt;br /&gt;You should press &apos;Detect&apos;, or set the path to the Java executable.&lt;br /&gt;</source>
        <translation>Указанная Java не работает.&lt;br /&gt;Нажмите «Найти» или укажите путь к исполняемому файлу Java.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>Java checker library could not be found. Please check your installation.</source>
        <translation>Не найдена библиотека проверки Java. Проверьте установку лаунчера.</translation>
    </message>
</context>
<context>
    <name>JavaListLoadTask</name>
    <message>
        <source>Detecting Java installations...</source>
        <translation>Поиск установленных Java...</translation>
    </message>
</context>
<context>
    <name>JavaPage</name>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Installations</source>
        <translation>Установки</translation>
    </message>
    <message>
        <source>No managed Java versions are installed</source>
        <translation>Управляемые версии Java не установлены</translation>
    </message>
    <message>
        <source>Couldn&apos;t load the managed Java list!</source>
        <translation>Не удалось загрузить список управляемых Java!</translation>
    </message>
    <message>
        <source>Java</source>
        <translation>Java</translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>You are about to remove  the Java installation named &quot;%1&quot;.
Are you sure?</source>
        <translation>Вы собираетесь удалить установку Java «%1».
Вы уверены?</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
</context>
<context>
    <name>JavaSettingsWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Java Insta&amp;llation</source>
        <translation>&amp;Установка Java</translation>
    </message>
    <message>
        <source>Java &amp;Executable</source>
        <translation>&amp;Исполняемый файл Java</translation>
    </message>
    <message>
        <source>&amp;Detect</source>
        <translation>&amp;Найти</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Обзор</translation>
    </message>
    <message>
        <source>Skip Java compatibility checks</source>
        <translation>Не проверять совместимость Java</translation>
    </message>
    <message>
        <source>If enabled, the launcher will not check if an instance is compatible with the selected Java version.</source>
        <translation>Если включено, лаунчер не проверяет, совместима ли сборка с выбранной версией Java.</translation>
    </message>
    <message>
        <source>Skip Java setup prompt on startup</source>
        <translation>Не спрашивать о Java при запуске</translation>
    </message>
    <message>
        <source>If enabled, the launcher won&apos;t prompt you to choose a Java version if one is not found on startup.</source>
        <translation>Если включено, лаунчер не предлагает выбрать версию Java, если при запуске её не нашёл.</translation>
    </message>
    <message>
        <source>Auto-&amp;detect Java version</source>
        <translation>&amp;Автовыбор версии Java</translation>
    </message>
    <message>
        <source>Auto-download &amp;Mojang Java</source>
        <translation>Автозагрузка Java от &amp;Mojang</translation>
    </message>
    <message>
        <source>Automatically downloads and selects the Java build recommended by Mojang.</source>
        <translation>Сам скачивает и выбирает сборку Java, рекомендованную Mojang.</translation>
    </message>
    <message>
        <source>Test S&amp;ettings</source>
        <translation>&amp;Проверить настройки</translation>
    </message>
    <message>
        <source>Open Java &amp;Downloader</source>
        <translation>Открыть &amp;загрузку Java</translation>
    </message>
    <message>
        <source>Memor&amp;y</source>
        <translation>Пам&amp;ять</translation>
    </message>
    <message>
        <source>M&amp;inimum Memory Usage:</source>
        <translation>&amp;Минимум памяти:</translation>
    </message>
    <message>
        <source>(-Xms)</source>
        <translation>(-Xms)</translation>
    </message>
    <message>
        <source>The amount of memory Minecraft is started with.</source>
        <translation>Сколько памяти Minecraft получает при запуске.</translation>
    </message>
    <message>
        <source>Ma&amp;ximum Memory Usage:</source>
        <translation>Ма&amp;ксимум памяти:</translation>
    </message>
    <message>
        <source>(-Xmx)</source>
        <translation>(-Xmx)</translation>
    </message>
    <message>
        <source>The maximum amount of memory Minecraft is allowed to use.</source>
        <translation>Сколько памяти Minecraft может использовать самое большее.</translation>
    </message>
    <message>
        <source>&amp;PermGen Size:</source>
        <translation>Размер &amp;PermGen:</translation>
    </message>
    <message>
        <source>(-XX:PermSize)</source>
        <translation>(-XX:PermSize)</translation>
    </message>
    <message>
        <source>The amount of memory available to store loaded Java classes.</source>
        <translation>Сколько памяти отводится под загруженные классы Java.</translation>
    </message>
    <message>
        <source>Warn when there is not enough free memory</source>
        <translation>Предупреждать, если мало свободной памяти</translation>
    </message>
    <message>
        <source>Memory Notice</source>
        <translation>Предупреждение о памяти</translation>
    </message>
    <message>
        <source>Java Argumen&amp;ts</source>
        <translation>Аргумен&amp;ты Java</translation>
    </message>
    <message>
        <source>Find Java executable</source>
        <translation>Найти исполняемый файл Java</translation>
    </message>
    <message>
        <source>Select a Java version</source>
        <translation>Выберите версию Java</translation>
    </message>
    <message>
        <source>Confirm Selection</source>
        <translation>Подтверждение выбора</translation>
    </message>
    <message>
        <source>You selected a 32-bit version of Java.
This installation does not support more than 2048MiB of RAM.
Please make sure that the maximum memory value is lower.</source>
        <translation>Вы выбрали 32-битную Java.
Эта установка не поддерживает больше 2048 МиБ памяти.
Убедитесь, что максимум памяти меньше.</translation>
    </message>
    <message>
        <source>Your maximum memory allocation exceeds your system memory capacity.</source>
        <translation>Максимум памяти больше, чем есть в системе.</translation>
    </message>
    <message>
        <source>Your maximum memory allocation is close to your system memory capacity.</source>
        <translation>Максимум памяти близок к объёму памяти системы.</translation>
    </message>
    <message>
        <source>Your maximum memory allocation is below the minimum memory allocation.</source>
        <translation>Максимум памяти меньше минимума.</translation>
    </message>
    <message>
        <source> MiB</source>
        <translation> МиБ</translation>
    </message>
</context>
<context>
    <name>JavaWizardPage</name>
    <message>
        <source>Java</source>
        <translation>Java</translation>
    </message>
    <message>
        <source>Please select how much memory to allocate to instances and if Quarn Launcher should manage Java automatically or manually.</source>
        <translation>Выберите, сколько памяти выделять сборкам и управлять ли Java в TorvellaHold автоматически или вручную.</translation>
    </message>
</context>
<context>
    <name>JavaWizardWidget</name>
    <message>
        <source>Download Java</source>
        <translation>Скачать Java</translation>
    </message>
    <message>
        <source>Java status</source>
        <translation>Состояние Java</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Память</translation>
    </message>
    <message>
        <source>The maximum amount of memory Minecraft is allowed to use.</source>
        <translation>Сколько памяти Minecraft может использовать самое большее.</translation>
    </message>
    <message>
        <source>The amount of memory Minecraft is started with.</source>
        <translation>Сколько памяти Minecraft получает при запуске.</translation>
    </message>
    <message>
        <source>Minimum memory allocation:</source>
        <translation>Минимум памяти:</translation>
    </message>
    <message>
        <source>Maximum memory allocation:</source>
        <translation>Максимум памяти:</translation>
    </message>
    <message>
        <source>The amount of memory available to store loaded Java classes.</source>
        <translation>Сколько памяти отводится под загруженные классы Java.</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Auto-download Mojang Java</source>
        <translation>Автозагрузка Java от Mojang</translation>
    </message>
    <message>
        <source>Auto-detect Java version</source>
        <translation>Автовыбор версии Java</translation>
    </message>
    <message>
        <source>Autodetect Java</source>
        <translation>Найти Java</translation>
    </message>
    <message>
        <source>32-bit Java detected</source>
        <translation>Найдена 32-битная Java</translation>
    </message>
    <message>
        <source>No Java version selected</source>
        <translation>Версия Java не выбрана</translation>
    </message>
    <message>
        <source>You selected a 32-bit installation of Java, but allocated more than 2048MiB as maximum memory.
%1 will not be able to start Minecraft.
Do you wish to proceed?

You can change the Java version in the settings later.
</source>
        <translation>Вы выбрали 32-битную Java, но отвели больше 2048 МиБ как максимум памяти.
%1 не сможет запустить Minecraft.
Продолжить?

Версию Java можно сменить позже в настройках.
</translation>
    </message>
    <message>
        <source>You either didn&apos;t select a Java version or selected one that does not work.
%1 will not be able to start Minecraft.
Do you wish to proceed without a functional version of Java?

You can change the Java version in the settings later.
</source>
        <translation>Вы не выбрали версию Java или выбрали неработающую.
%1 не сможет запустить Minecraft.
Продолжить без работающей Java?

Версию Java можно сменить позже в настройках.
</translation>
    </message>
    <message>
        <source>Your maximum memory allocation exceeds your system memory capacity.</source>
        <translation>Максимум памяти больше, чем есть в системе.</translation>
    </message>
    <message>
        <source>Your maximum memory allocation approaches your system memory capacity.</source>
        <translation>Максимум памяти приближается к объёму памяти системы.</translation>
    </message>
    <message>
        <source>Your maximum memory allocation is smaller than the minimum value</source>
        <translation>Максимум памяти меньше минимума</translation>
    </message>
    <message>
        <source>You are exceeding the maximum allocation supported by 32-bit installations of Java.</source>
        <translation>Вы превышаете максимум памяти, который поддерживает 32-битная Java.</translation>
    </message>
    <message>
        <source>Find Java executable</source>
        <translation>Найти исполняемый файл Java</translation>
    </message>
    <message>
        <source>Java (%1)</source>
        <translation>Java (%1)</translation>
    </message>
    <message>
        <source>Java test success</source>
        <translation>Проверка Java пройдена</translation>
    </message>
    <message>
        <source>Java test succeeded!&lt;br /&gt;Platform reported: %1&lt;br /&gt;Java version reported: %2&lt;br /&gt;</source>
        <translation>Проверка Java прошла успешно!&lt;br /&gt;Платформа: %1&lt;br /&gt;Версия Java: %2&lt;br /&gt;</translation>
    </message>
    <message>
        <source>Java test failure</source>
        <translation>Проверка Java не пройдена</translation>
    </message>
    <message>
        <source>The specified file either doesn&apos;t exist or is not a proper executable.</source>
        <translation>Указанного файла нет, или он не является исполняемым.</translation>
    </message>
    <message>
        <source>The specified Java binary didn&apos;t start properly.&lt;br /&gt;</source>
        <translation>Указанная Java не запустилась как следует.&lt;br /&gt;</translation>
    </message>
    <message>
        <source>The specified Java binary returned unexpected results:&lt;br /&gt;</source>
        <translation>Указанная Java вернула неожиданный результат:&lt;br /&gt;</translation>
    </message>
    <message>
        <source> MiB</source>
        <translation> МиБ</translation>
    </message>
</context>
<context>
    <name>Json</name>
    <message>
        <source>an object is not closed with }</source>
        <translation>объект не закрыт скобкой }</translation>
    </message>
    <message>
        <source>a colon is missing after a name</source>
        <translation>после имени нет двоеточия</translation>
    </message>
    <message>
        <source>a list is not closed with ]</source>
        <translation>список не закрыт скобкой ]</translation>
    </message>
    <message>
        <source>a comma is missing between two values</source>
        <translation>между двумя значениями нет запятой</translation>
    </message>
    <message>
        <source>a value is not valid</source>
        <translation>недопустимое значение</translation>
    </message>
    <message>
        <source>the text ends in the middle of a number</source>
        <translation>текст обрывается посреди числа</translation>
    </message>
    <message>
        <source>a number is not valid</source>
        <translation>недопустимое число</translation>
    </message>
    <message>
        <source>a text holds an invalid escape sequence</source>
        <translation>в строке недопустимая escape-последовательность</translation>
    </message>
    <message>
        <source>a text is not valid UTF-8</source>
        <translation>строка не в кодировке UTF-8</translation>
    </message>
    <message>
        <source>a text is not closed with a quotation mark</source>
        <translation>строка не закрыта кавычкой</translation>
    </message>
    <message>
        <source>an object was expected</source>
        <translation>ожидался объект</translation>
    </message>
    <message>
        <source>it is nested too deeply</source>
        <translation>слишком глубокая вложенность</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>слишком большой объём</translation>
    </message>
    <message>
        <source>more text follows the end of the data</source>
        <translation>после конца данных есть ещё текст</translation>
    </message>
    <message>
        <source>The document</source>
        <translation>Документ</translation>
    </message>
    <message>
        <source>%1 is in the binary form of JSON, which is no longer read.</source>
        <translation>%1: это двоичная форма JSON, которая больше не читается.</translation>
    </message>
    <message>
        <source>%1 is not valid JSON: %2 (line %3, column %4).</source>
        <translation>%1: ошибка в записи JSON — %2 (строка %3, столбец %4).</translation>
    </message>
    <message>
        <source>%1 is not an object</source>
        <translation>%1 — не объект</translation>
    </message>
    <message>
        <source>%1 is not an array</source>
        <translation>%1 — не список</translation>
    </message>
    <message>
        <source>%1 is not a string</source>
        <translation>%1 — не строка</translation>
    </message>
    <message>
        <source>%1 is not a bool</source>
        <translation>%1 — не логическое значение</translation>
    </message>
    <message>
        <source>%1 is not a double</source>
        <translation>%1 — не число</translation>
    </message>
    <message>
        <source>%1 is not an integer</source>
        <translation>%1 — не целое число</translation>
    </message>
    <message>
        <source>%1 is null or undefined</source>
        <translation>%1 — пустое или не задано</translation>
    </message>
    <message>
        <source>%1 is not a ISO formatted date/time value</source>
        <translation>%1 — не дата и время в формате ISO</translation>
    </message>
    <message>
        <source>%1 is not a valid UUID</source>
        <translation>%1 — не допустимый UUID</translation>
    </message>
    <message>
        <source>%1 is not a correctly formatted URL</source>
        <translation>%1 — не правильно записанный адрес</translation>
    </message>
    <message>
        <source>%1 is not encodable as Latin1</source>
        <translation>%1 нельзя записать в Latin1</translation>
    </message>
    <message>
        <source>%1s parent does not contain %1</source>
        <translation>В родительском объекте нет %1</translation>
    </message>
</context>
<context>
    <name>KVLZip</name>
    <message>
        <source>The entry %1 of %2 is damaged: %3</source>
        <translation>Запись %1 в %2 повреждена: %3</translation>
    </message>
    <message>
        <source>it holds more than the %1 bytes its header declares</source>
        <translation>в ней больше %1 байт, заявленных в заголовке</translation>
    </message>
    <message>
        <source>it holds %1 bytes, but its header declares %2</source>
        <translation>в ней %1 байт, а в заголовке заявлено %2</translation>
    </message>
    <message>
        <source>Reading %1 would inflate more than %2 bytes.</source>
        <translation>При чтении %1 распаковалось бы больше %2 байт.</translation>
    </message>
    <message>
        <source>Extracting into %1 would write through a symbolic link</source>
        <translation>Распаковка в %1 записывала бы через символьную ссылку</translation>
    </message>
    <message>
        <source>Extracting %1 would replace the folder of that name</source>
        <translation>Распаковка %1 заменила бы одноимённую папку</translation>
    </message>
    <message>
        <source>Could not move %1 into place</source>
        <translation>Не удалось переместить %1 на место</translation>
    </message>
    <message>
        <source>Could not replace %1</source>
        <translation>Не удалось заменить %1</translation>
    </message>
    <message>
        <source>Could not create a folder to extract into beside %1</source>
        <translation>Не удалось создать папку для распаковки рядом с %1</translation>
    </message>
    <message>
        <source>Not enough free disk space to extract %1: its entries declare %2 (%3 bytes), but only %4 (%5 bytes) are free at %6.</source>
        <translation>Недостаточно места на диске для распаковки %1: записям нужно %2 (%3 байт), а свободно только %4 (%5 байт) в %6.</translation>
    </message>
    <message>
        <source>Nothing was extracted</source>
        <translation>Ничего не распаковано</translation>
    </message>
    <message>
        <source>Could not create the folder %1</source>
        <translation>Не удалось создать папку %1</translation>
    </message>
    <message>
        <source>Failed to enumerate files in archive</source>
        <translation>Не удалось перечислить файлы архива</translation>
    </message>
    <message>
        <source>Extracting %1 was cancelled, because it was effectively outside of the target path %2</source>
        <translation>Распаковка %1 отменена: файл оказался бы за пределами целевой папки %2</translation>
    </message>
    <message>
        <source>Failed to extract file %1 to %2</source>
        <translation>Не удалось распаковать файл %1 в %2</translation>
    </message>
    <message>
        <source>Failed to parse file %1</source>
        <translation>Не удалось разобрать файл %1</translation>
    </message>
</context>
<context>
    <name>KVLZip::ExportToZipTask</name>
    <message>
        <source>Adding files...</source>
        <translation>Добавление файлов...</translation>
    </message>
    <message>
        <source>Folder doesn&apos;t exist</source>
        <translation>Папки нет</translation>
    </message>
    <message>
        <source>Could not create file</source>
        <translation>Не удалось создать файл</translation>
    </message>
    <message>
        <source>Could not add:</source>
        <translation>Не удалось добавить:</translation>
    </message>
    <message>
        <source>Compressing: </source>
        <translation>Сжатие: </translation>
    </message>
    <message>
        <source>Could not read and compress %1</source>
        <translation>Не удалось прочитать и сжать %1</translation>
    </message>
    <message>
        <source>A zip error occurred</source>
        <translation>Ошибка zip-архива</translation>
    </message>
    <message>
        <source>Could not replace %1 with the new zip</source>
        <translation>Не удалось заменить %1 новым zip-файлом</translation>
    </message>
</context>
<context>
    <name>KVLZip::ExtractZipTask</name>
    <message>
        <source>Extracting files...</source>
        <translation>Распаковка файлов...</translation>
    </message>
    <message>
        <source>Unpacking: </source>
        <translation>Распаковка: </translation>
    </message>
    <message>
        <source>Extracting empty archives seems odd...</source>
        <translation>Распаковывать пустые архивы странно...</translation>
    </message>
</context>
<context>
    <name>LanguagePage</name>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
</context>
<context>
    <name>LanguageSelectionWidget</name>
    <message>
        <source>Don&apos;t see your language or the quality is poor?&lt;br/&gt;&lt;a href=&quot;%1&quot;&gt;Help us with translations!&lt;/a&gt;</source>
        <translation>Нет вашего языка или перевод плохой?&lt;br/&gt;&lt;a href=&quot;%1&quot;&gt;Помогите с переводом!&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Use system regional standards</source>
        <translation>Региональные стандарты системы</translation>
    </message>
</context>
<context>
    <name>LanguageWizardPage</name>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Select the language to use in %1</source>
        <translation>Выберите язык для %1</translation>
    </message>
</context>
<context>
    <name>LaunchController</name>
    <message>
        <source>Account refresh failed</source>
        <translation>Не удалось обновить учётную запись</translation>
    </message>
    <message>
        <source>%1. Do you want to reauthenticate this account?</source>
        <translation>%1. Войти в эту учётную запись заново?</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Kill Minecraft?</source>
        <translation>Принудительно закрыть Minecraft?</translation>
    </message>
    <message>
        <source>This can cause the instance to get corrupted and should only be used if Minecraft is frozen for some reason</source>
        <translation>Это может повредить сборку. Закрывайте так, только если Minecraft завис.</translation>
    </message>
    <message>
        <source>Waiting.</source>
        <translation>Ожидание.</translation>
    </message>
    <message>
        <source>The game launch is delayed until you press the button. This is the right time to setup the profiler, as the profiler server is running now.

%1</source>
        <translation>Запуск игры отложен до нажатия кнопки. Сейчас самое время настроить профилировщик: его сервер уже работает.

%1</translation>
    </message>
    <message>
        <source>&amp;Launch</source>
        <translation>&amp;Запустить</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Couldn&apos;t start the profiler: %1</source>
        <translation>Не удалось запустить профилировщик: %1</translation>
    </message>
    <message>
        <source>No instance specified!</source>
        <translation>Сборка не указана!</translation>
    </message>
    <message>
        <source>Invalid Java arguments specified. Please fix this first.</source>
        <translation>Указаны неверные аргументы Java. Сначала исправьте их.</translation>
    </message>
    <message>
        <source>Player name</source>
        <translation>Имя игрока</translation>
    </message>
    <message>
        <source>Please enter your desired username to add your offline account.</source>
        <translation>Введите имя игрока для автономной учётной записи.</translation>
    </message>
    <message>
        <source>Which account would you like to use?</source>
        <translation>Какую учётную запись использовать?</translation>
    </message>
    <message>
        <source>The launcher&apos;s client identification has changed</source>
        <translation>Идентификатор клиента лаунчера изменился</translation>
    </message>
    <message>
        <source>An error occurred while refreshing &apos;%1&apos;</source>
        <translation>При обновлении «%1» произошла ошибка</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has expired and needs to be reauthenticated</source>
        <translation>Срок входа «%1» истёк, войдите заново</translation>
    </message>
    <message>
        <source>&apos;%1&apos; no longer exists on the servers</source>
        <translation>«%1» больше нет на серверах</translation>
    </message>
    <message>
        <source>Auth servers offline</source>
        <translation>Серверы входа недоступны</translation>
    </message>
    <message>
        <source>The Minecraft authentication servers are currently unavailable, launching in offline mode.

</source>
        <translation>Серверы входа Minecraft сейчас недоступны, игра запустится в автономном режиме.

</translation>
    </message>
    <message>
        <source>No internet connection</source>
        <translation>Нет подключения к интернету</translation>
    </message>
    <message>
        <source>You are not connected to the Internet, launching in offline mode.

</source>
        <translation>Нет подключения к интернету, игра запустится в автономном режиме.

</translation>
    </message>
    <message>
        <source>Choose your offline mode player name</source>
        <translation>Выберите имя игрока для автономного режима</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>Couldn&apos;t load the instance profile.</source>
        <translation>Не удалось загрузить профиль сборки.</translation>
    </message>
    <message>
        <source>Couldn&apos;t instantiate a launcher.</source>
        <translation>Не удалось подготовить запуск.</translation>
    </message>
    <message>
        <source>Profiler check for %1 failed: %2</source>
        <translation>Проверка профилировщика %1 не удалась: %2</translation>
    </message>
</context>
<context>
    <name>LaunchTask</name>
    <message>
        <source>Stopped watching the game log because the log length surpassed %1 lines.
You may have to fix your mods because the game is still logging to files and likely wasting harddrive space at an alarming rate!</source>
        <translation>Журнал игры больше не отслеживается: в нём больше %1 строк.
Возможно, нужно исправить моды: игра продолжает писать в файлы журнала и, скорее всего, с угрожающей скоростью занимает место на диске!</translation>
    </message>
    <message>
        <source>[Log4j Parse Error] Failed to parse log4j log event: %1</source>
        <translation>[Ошибка разбора Log4j] Не удалось разобрать событие журнала log4j: %1</translation>
    </message>
</context>
<context>
    <name>LauncherLoginStep</name>
    <message>
        <source>Fetching Minecraft access token</source>
        <translation>Получение токена доступа Minecraft</translation>
    </message>
    <message>
        <source>Failed to get Minecraft access token: %1</source>
        <translation>Не удалось получить токен доступа Minecraft: %1</translation>
    </message>
    <message>
        <source>Failed to parse the Minecraft access token response.</source>
        <translation>Не удалось разобрать ответ с токеном доступа Minecraft.</translation>
    </message>
    <message>
        <source>Got Minecraft access token</source>
        <translation>Токен доступа Minecraft получен</translation>
    </message>
</context>
<context>
    <name>LauncherPage</name>
    <message>
        <source>User Interface</source>
        <translation>Интерфейс</translation>
    </message>
    <message>
        <source>Instance Sorting</source>
        <translation>Сортировка сборок</translation>
    </message>
    <message>
        <source>By &amp;name</source>
        <translation>По &amp;названию</translation>
    </message>
    <message>
        <source>&amp;By last launched</source>
        <translation>По &amp;последнему запуску</translation>
    </message>
    <message>
        <source>Instance Renaming</source>
        <translation>Переименование сборок</translation>
    </message>
    <message>
        <source>Ask what to do</source>
        <translation>Спрашивать</translation>
    </message>
    <message>
        <source>Always rename the folder</source>
        <translation>Всегда переименовывать папку</translation>
    </message>
    <message>
        <source>Never rename the folder</source>
        <translation>Никогда не переименовывать папку</translation>
    </message>
    <message>
        <source>&amp;Replace toolbar with menubar</source>
        <translation>Мен&amp;ю вместо панели инструментов</translation>
    </message>
    <message>
        <source>The menubar is more friendly for keyboard-driven interaction.</source>
        <translation>С меню удобнее работать с клавиатуры.</translation>
    </message>
    <message>
        <source>Updater</source>
        <translation>Обновления</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Проверять обновления автоматически</translation>
    </message>
    <message>
        <source>How Often?</source>
        <translation>Как часто?</translation>
    </message>
    <message>
        <source>Every </source>
        <translation>Каждые </translation>
    </message>
    <message>
        <source> hours</source>
        <translation> ч</translation>
    </message>
    <message>
        <source>On Launch</source>
        <translation>При запуске</translation>
    </message>
    <message>
        <source>Set to 0 to only check on launch</source>
        <translation>0 — проверять только при запуске</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Папки</translation>
    </message>
    <message>
        <source>I&amp;nstances:</source>
        <translation>С&amp;борки:</translation>
    </message>
    <message>
        <source>&amp;Mods:</source>
        <translation>&amp;Моды:</translation>
    </message>
    <message>
        <source>&amp;Icons:</source>
        <translation>&amp;Значки:</translation>
    </message>
    <message>
        <source>&amp;Auto Java Download:</source>
        <translation>&amp;Автозагрузка Java:</translation>
    </message>
    <message>
        <source>&amp;Skins:</source>
        <translation>&amp;Скины:</translation>
    </message>
    <message>
        <source>&amp;Downloads:</source>
        <translation>Загр&amp;узки:</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Folder where Quarn Launcher stores automatically downloaded Java versions. Do NOT set this to your system Java installation.</source>
        <translation>Папка, куда TorvellaHold складывает автоматически скачанные версии Java. НЕ указывайте здесь системную установку Java.</translation>
    </message>
    <message>
        <source>Mods and Modpacks</source>
        <translation>Моды и модпаки</translation>
    </message>
    <message>
        <source>Check &amp;subfolders for blocked mods</source>
        <translation>Искать заблокированные моды во &amp;вложенных папках</translation>
    </message>
    <message>
        <source>When enabled, in addition to the downloads folder, its sub folders will also be searched when looking for resources (e.g. when looking for blocked mods on CurseForge).</source>
        <translation>Если включено, ресурсы ищутся не только в папке загрузок, но и в её подпапках (например, при поиске заблокированных модов CurseForge).</translation>
    </message>
    <message>
        <source>Move blocked mods instead of copying them</source>
        <translation>Перемещать заблокированные моды, а не копировать</translation>
    </message>
    <message>
        <source>When enabled, it will move blocked resources instead of copying them.</source>
        <translation>Если включено, заблокированные ресурсы перемещаются, а не копируются.</translation>
    </message>
    <message>
        <source>Keep track of mod metadata</source>
        <translation>Хранить метаданные модов</translation>
    </message>
    <message>
        <source>Store version information provided by mod providers (like Modrinth or CurseForge) for mods.</source>
        <translation>Сохранять сведения о версиях модов от площадок (Modrinth, CurseForge).</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; color:#f5c211;&quot;&gt;Warning&lt;/span&gt;&lt;span style=&quot; color:#f5c211;&quot;&gt;: Disabling mod metadata may also disable some QoL features, such as mod updating!&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; color:#f5c211;&quot;&gt;Внимание&lt;/span&gt;&lt;span style=&quot; color:#f5c211;&quot;&gt;: без метаданных модов могут перестать работать некоторые удобства, например обновление модов!&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Install dependencies automatically</source>
        <translation>Устанавливать зависимости автоматически</translation>
    </message>
    <message>
        <source>Automatically detect, install, and update mod dependencies.</source>
        <translation>Самостоятельно находить, устанавливать и обновлять зависимости модов.</translation>
    </message>
    <message>
        <source>Detect and show mod incompatibilities (experimental)</source>
        <translation>Находить и показывать несовместимости модов (экспериментально)</translation>
    </message>
    <message>
        <source>Currently this just shows mods which are not marked as compatible with the current Minecraft version.</source>
        <translation>Пока показываются только моды, не отмеченные как совместимые с текущей версией Minecraft.</translation>
    </message>
    <message>
        <source>Suggest to update an existing instance during modpack installation</source>
        <translation>Предлагать обновить существующую сборку при установке модпака</translation>
    </message>
    <message>
        <source>When creating a new modpack instance, suggest updating an existing instance instead.</source>
        <translation>При создании сборки из модпака предлагать вместо этого обновить существующую.</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>Консоль</translation>
    </message>
    <message>
        <source>Log History &amp;Limit:</source>
        <translation>П&amp;редел истории журнала:</translation>
    </message>
    <message>
        <source> lines</source>
        <translation> строк</translation>
    </message>
    <message>
        <source>&amp;Stop logging when log overflows</source>
        <translation>&amp;Остановить журнал при переполнении</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Задачи</translation>
    </message>
    <message>
        <source>Concurrent Task Limit:</source>
        <translation>Одновременных задач не более:</translation>
    </message>
    <message>
        <source>Concurrent Download Limit:</source>
        <translation>Одновременных загрузок не более:</translation>
    </message>
    <message>
        <source>Retry Limit:</source>
        <translation>Попыток не более:</translation>
    </message>
    <message>
        <source>HTTP Timeout:</source>
        <translation>Тайм-аут HTTP:</translation>
    </message>
    <message>
        <source>Seconds to wait until the requests are terminated</source>
        <translation>Через сколько секунд прерывать запросы</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Instance Folder</source>
        <translation>Папка сборок</translation>
    </message>
    <message>
        <source>Mods Folder</source>
        <translation>Папка модов</translation>
    </message>
    <message>
        <source>Icons Folder</source>
        <translation>Папка значков</translation>
    </message>
    <message>
        <source>Java Folder</source>
        <translation>Папка Java</translation>
    </message>
    <message>
        <source>Skins Folder</source>
        <translation>Папка скинов</translation>
    </message>
    <message>
        <source>Downloads Folder</source>
        <translation>Папка загрузок</translation>
    </message>
    <message>
        <source>You&apos;re trying to specify an instance folder which&apos;s path contains at least one &apos;!&apos;. Java is known to cause problems if that is the case, your instances (probably) won&apos;t start!</source>
        <translation>В пути к папке сборок есть хотя бы один «!». С этим у Java бывают проблемы, и ваши сборки (скорее всего) не запустятся!</translation>
    </message>
    <message>
        <source>Do you really want to use this path? Selecting &quot;No&quot; will close this and not alter your instance path.</source>
        <translation>Вы действительно хотите использовать этот путь? «Нет» закроет окно, не меняя путь к сборкам.</translation>
    </message>
</context>
<context>
    <name>LauncherPartLaunch</name>
    <message>
        <source>Launcher library could not be found. Please check your installation.</source>
        <translation>Не найдена библиотека запуска. Проверьте установку лаунчера.</translation>
    </message>
    <message>
        <source>Legacy launcher library could not be found. Please check your installation.</source>
        <translation>Не найдена старая библиотека запуска. Проверьте установку лаунчера.</translation>
    </message>
    <message>
        <source>The server address &quot;%1&quot; is not a valid host name or address.</source>
        <translation>Адрес сервера «%1» не является допустимым именем узла или адресом.</translation>
    </message>
    <message>
        <source>The wrapper command &quot;%1&quot; couldn&apos;t be found.</source>
        <translation>Команда-обёртка «%1» не найдена.</translation>
    </message>
    <message>
        <source>Could not launch Minecraft: %1</source>
        <translation>Не удалось запустить Minecraft: %1</translation>
    </message>
    <message>
        <source>Game crashed.</source>
        <translation>Игра вылетела.</translation>
    </message>
</context>
<context>
    <name>LegacyFMLLibrariesTask</name>
    <message>
        <source>Checking for FML libraries...</source>
        <translation>Проверка библиотек FML...</translation>
    </message>
    <message>
        <source>Downloading FML libraries...</source>
        <translation>Загрузка библиотек FML...</translation>
    </message>
    <message>
        <source>FML libraries</source>
        <translation>Библиотеки FML</translation>
    </message>
    <message>
        <source>Copying FML libraries into the instance...</source>
        <translation>Копирование библиотек FML в сборку...</translation>
    </message>
    <message>
        <source>Failed creating FML library folder inside the instance.</source>
        <translation>Не удалось создать папку библиотек FML в сборке.</translation>
    </message>
    <message>
        <source>Failed copying Forge/FML library: %1.</source>
        <translation>Не удалось скопировать библиотеку Forge/FML: %1.</translation>
    </message>
    <message>
        <source>Failed to download the following files:
%1

Reason:%2
Please try again.</source>
        <translation>Не удалось скачать файлы:
%1

Причина:%2
Повторите попытку.</translation>
    </message>
</context>
<context>
    <name>LegacyFTB::FilterModel</name>
    <message>
        <source>Sort by Name</source>
        <translation>По названию</translation>
    </message>
    <message>
        <source>Sort by Game Version</source>
        <translation>По версии игры</translation>
    </message>
</context>
<context>
    <name>LegacyFTB::ListModel</name>
    <message>
        <source>Public Modpack</source>
        <translation>Публичный модпак</translation>
    </message>
    <message>
        <source>Third Party Modpack</source>
        <translation>Сторонний модпак</translation>
    </message>
    <message>
        <source>Private Modpack</source>
        <translation>Закрытый модпак</translation>
    </message>
</context>
<context>
    <name>LegacyFTB::PackFetchTask</name>
    <message>
        <source>Public Packs</source>
        <translation>Публичные модпаки</translation>
    </message>
    <message>
        <source>Third Party Packs</source>
        <translation>Сторонние модпаки</translation>
    </message>
    <message>
        <source>Failed to download some pack lists: %1</source>
        <translation>Не удалось скачать некоторые списки модпаков: %1</translation>
    </message>
</context>
<context>
    <name>LegacyFTB::PackInstallTask</name>
    <message>
        <source>Downloading zip for %1</source>
        <translation>Загрузка zip-архива %1</translation>
    </message>
    <message>
        <source>The download cache is not available.</source>
        <translation>Кеш загрузок недоступен.</translation>
    </message>
    <message>
        <source>The pack list names an invalid download for %1: %2</source>
        <translation>Список модпаков указывает неверную загрузку для %1: %2</translation>
    </message>
    <message>
        <source>The zip %1 of the pack comes without a checksum; it was not verified.</source>
        <translation>Zip-архив %1 модпака идёт без контрольной суммы; он не проверен.</translation>
    </message>
    <message>
        <source>Extracting modpack</source>
        <translation>Распаковка модпака</translation>
    </message>
    <message>
        <source>Failed to extract the zip of %1.</source>
        <translation>Не удалось распаковать zip-архив %1.</translation>
    </message>
    <message>
        <source>Installing modpack</source>
        <translation>Установка модпака</translation>
    </message>
    <message>
        <source>Failed to move unpacked Minecraft!</source>
        <translation>Не удалось переместить распакованный Minecraft!</translation>
    </message>
    <message>
        <source>No installation method found!</source>
        <translation>Способ установки не найден!</translation>
    </message>
    <message>
        <source>Failed to install the pack&apos;s jar mods.</source>
        <translation>Не удалось установить jar-моды модпака.</translation>
    </message>
</context>
<context>
    <name>LegacyFTB::Page</name>
    <message>
        <source>Search and filter...</source>
        <translation>Поиск и фильтр...</translation>
    </message>
    <message>
        <source>Public</source>
        <translation>Публичные</translation>
    </message>
    <message>
        <source>3rd Party</source>
        <translation>Сторонние</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Закрытые</translation>
    </message>
    <message>
        <source>Add pack</source>
        <translation>Добавить модпак</translation>
    </message>
    <message>
        <source>Remove selected pack</source>
        <translation>Удалить выбранный модпак</translation>
    </message>
    <message>
        <source>Version selected:</source>
        <translation>Выбрана версия:</translation>
    </message>
    <message>
        <source>Sort order</source>
        <translation>Порядок сортировки</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Task aborted</source>
        <translation>Задача прервана</translation>
    </message>
    <message>
        <source>The task has been aborted by the user.</source>
        <translation>Задача прервана пользователем.</translation>
    </message>
    <message>
        <source>FTB private packs</source>
        <translation>Закрытые модпаки FTB</translation>
    </message>
    <message>
        <source>Failed to download pack information for code %1.
Should it be removed now?</source>
        <translation>Не удалось скачать сведения о модпаке по коду %1.
Удалить его сейчас?</translation>
    </message>
    <message>
        <source>Add FTB pack</source>
        <translation>Добавление модпака FTB</translation>
    </message>
    <message>
        <source>Enter pack code:</source>
        <translation>Введите код модпака:</translation>
    </message>
    <message>
        <source>Remove pack</source>
        <translation>Удаление модпака</translation>
    </message>
    <message>
        <source>Are you sure you want to remove pack %1?</source>
        <translation>Вы уверены, что хотите удалить модпак %1?</translation>
    </message>
</context>
<context>
    <name>LibrariesTask</name>
    <message>
        <source>Downloading required library files...</source>
        <translation>Загрузка нужных библиотек...</translation>
    </message>
    <message>
        <source>The components of this instance could not be resolved, so its libraries are unknown.</source>
        <translation>Не удалось разрешить компоненты этой сборки, поэтому её библиотеки неизвестны.</translation>
    </message>
    <message>
        <source>Libraries for instance %1</source>
        <translation>Библиотеки сборки %1</translation>
    </message>
    <message>
        <source>Null jar is specified in the metadata, aborting.</source>
        <translation>В метаданных указан пустой jar, прерываем.</translation>
    </message>
    <message>
        <source>Some artifacts marked as &apos;local&apos; are missing their files:
%1

You need to either add the files, or removed the packages that require them.
You&apos;ll have to correct this problem manually.</source>
        <translation>У некоторых артефактов, отмеченных как «local», нет файлов:
%1

Добавьте эти файлы или удалите пакеты, которым они нужны.
Исправить это придётся вручную.</translation>
    </message>
    <message>
        <source>Game update failed: it was impossible to fetch the required libraries.
Reason:
%1</source>
        <translation>Не удалось обновить игру: нужные библиотеки получить невозможно.
Причина:
%1</translation>
    </message>
</context>
<context>
    <name>LocalDataPackParseTask</name>
    <message>
        <source>process failed</source>
        <translation>обработка не удалась</translation>
    </message>
</context>
<context>
    <name>LocalResourceUpdateTask</name>
    <message>
        <source>Updating index for resource:
%1</source>
        <translation>Обновление индекса ресурса:
%1</translation>
    </message>
    <message>
        <source>Invalid metadata</source>
        <translation>Неверные метаданные</translation>
    </message>
    <message>
        <source>Could not write the metadata of %1.</source>
        <translation>Не удалось записать метаданные %1.</translation>
    </message>
</context>
<context>
    <name>LocalShaderPackParseTask</name>
    <message>
        <source>this is not a shader pack</source>
        <translation>это не набор шейдеров</translation>
    </message>
</context>
<context>
    <name>LocalTexturePackParseTask</name>
    <message>
        <source>this is not a texture pack</source>
        <translation>это не набор текстур</translation>
    </message>
</context>
<context>
    <name>LocalWorldSaveParseTask</name>
    <message>
        <source>this is not a world</source>
        <translation>это не мир</translation>
    </message>
</context>
<context>
    <name>LogPage</name>
    <message>
        <source>Minecraft Log</source>
        <translation>Журнал Minecraft</translation>
    </message>
    <message>
        <source>Keep updating</source>
        <translation>Обновлять</translation>
    </message>
    <message>
        <source>Wrap lines</source>
        <translation>Переносить строки</translation>
    </message>
    <message>
        <source>Color lines</source>
        <translation>Цвета строк</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Copy the whole log into the clipboard</source>
        <translation>Скопировать весь журнал в буфер обмена</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Выгрузить</translation>
    </message>
    <message>
        <source>Upload the log to the paste service configured in preferences</source>
        <translation>Выгрузить журнал на сервис вставок, выбранный в настройках</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Clear the log</source>
        <translation>Очистить журнал</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Найти</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>В конец</translation>
    </message>
    <message>
        <source>Scroll all the way to bottom</source>
        <translation>Прокрутить в самый конец</translation>
    </message>
</context>
<context>
    <name>LoggedProcess</name>
    <message>
        <source>Process was killed by user.</source>
        <translation>Процесс остановлен пользователем.</translation>
    </message>
    <message>
        <source>Process crashed.</source>
        <translation>Процесс аварийно завершился.</translation>
    </message>
    <message>
        <source>Process crashed with exitcode %1.</source>
        <translation>Процесс аварийно завершился с кодом %1.</translation>
    </message>
    <message>
        <source>Process exited with code %1.</source>
        <translation>Процесс завершился с кодом %1.</translation>
    </message>
    <message>
        <source>The process failed to start: %1</source>
        <translation>Процесс не запустился: %1</translation>
    </message>
</context>
<context>
    <name>LoginWizardPage</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:14pt; font-weight:600;&quot;&gt;Add Microsoft account&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:14pt; font-weight:600;&quot;&gt;Добавьте учётную запись Microsoft&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>In order to play Minecraft, you must have at least one Microsoft account logged in. Do you want to log in now?</source>
        <translation>Чтобы играть в Minecraft, нужно войти хотя бы в одну учётную запись Microsoft. Войти сейчас?</translation>
    </message>
    <message>
        <source>Add Microsoft account</source>
        <translation>Добавить учётную запись Microsoft</translation>
    </message>
</context>
<context>
    <name>MSADeviceCodeStep</name>
    <message>
        <source>Logging in with Microsoft account(device code).</source>
        <translation>Вход через учётную запись Microsoft (код устройства).</translation>
    </message>
    <message>
        <source>Device authorization failed: %1</source>
        <translation>Авторизация устройства не удалась: %1</translation>
    </message>
    <message>
        <source>Device authorization failed: required fields missing</source>
        <translation>Авторизация устройства не удалась: нет обязательных полей</translation>
    </message>
    <message>
        <source>Device Access failed: %1</source>
        <translation>Доступ устройства не получен: %1</translation>
    </message>
    <message>
        <source>the reply holds no access token</source>
        <translation>в ответе нет токена доступа</translation>
    </message>
    <message>
        <source>Got MSA token</source>
        <translation>Токен Microsoft получен</translation>
    </message>
    <message>
        <source>Task aborted</source>
        <translation>Задача прервана</translation>
    </message>
</context>
<context>
    <name>MSALoginDialog</name>
    <message>
        <source>Please wait...</source>
        <translation>Подождите...</translation>
    </message>
    <message>
        <source>Add Microsoft Account</source>
        <translation>Добавление учётной записи Microsoft</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Sign in with Microsoft</source>
        <translation>Войти через Microsoft</translation>
    </message>
    <message>
        <source>Or</source>
        <translation>Или</translation>
    </message>
    <message>
        <source>Copy code to clipboard</source>
        <translation>Скопировать код</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Сведения</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Open %1 or scan the QR and enter the above code if needed.</source>
        <translation>Откройте %1 или отсканируйте QR-код и при необходимости введите код выше.</translation>
    </message>
</context>
<context>
    <name>MSAStep</name>
    <message>
        <source>Logging in with Microsoft account.</source>
        <translation>Вход через учётную запись Microsoft.</translation>
    </message>
    <message>
        <source>Microsoft user authentication failed - client identification has changed.</source>
        <translation>Вход Microsoft не удался: изменился идентификатор клиента.</translation>
    </message>
    <message>
        <source>Microsoft user authentication failed - refresh token is empty.</source>
        <translation>Вход Microsoft не удался: пустой токен обновления.</translation>
    </message>
    <message>
        <source>Got MSA token</source>
        <translation>Токен Microsoft получен</translation>
    </message>
    <message>
        <source>Failed to refresh token.</source>
        <translation>Не удалось обновить токен.</translation>
    </message>
    <message>
        <source>Microsoft user authentication failed.</source>
        <translation>Вход Microsoft не удался.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Backspace</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>No instance selected</source>
        <translation>Сборка не выбрана</translation>
    </message>
    <message>
        <source>Total playtime: 0s</source>
        <translation>Всего в игре: 0 с</translation>
    </message>
    <message>
        <source>%1 (in use)</source>
        <translation>%1 (используется)</translation>
    </message>
    <message>
        <source>Ctrl+%1</source>
        <translation>Ctrl+%1</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Учётные записи</translation>
    </message>
    <message>
        <source>Loading news...</source>
        <translation>Загрузка новостей...</translation>
    </message>
    <message>
        <source>No news available.</source>
        <translation>Новостей нет.</translation>
    </message>
    <message>
        <source>Total playtime: %1</source>
        <translation>Всего в игре: %1</translation>
    </message>
    <message>
        <source>Rename Instance</source>
        <translation>Переименование сборки</translation>
    </message>
    <message>
        <source>&amp;Create instance</source>
        <translation>&amp;Создать сборку</translation>
    </message>
    <message>
        <source>&amp;Delete group</source>
        <translation>&amp;Удалить группу</translation>
    </message>
    <message>
        <source>&amp;Rename group</source>
        <translation>&amp;Переименовать группу</translation>
    </message>
    <message>
        <source>Group name</source>
        <translation>Название группы</translation>
    </message>
    <message>
        <source>Enter a new group name.</source>
        <translation>Введите новое название группы.</translation>
    </message>
    <message>
        <source>Cannot Delete Running Instance</source>
        <translation>Нельзя удалить запущенную сборку</translation>
    </message>
    <message>
        <source>The selected instance is currently running and cannot be deleted. Please stop the instance before attempting to delete it.</source>
        <translation>Выбранная сборка сейчас запущена, и её нельзя удалить. Сначала остановите сборку.</translation>
    </message>
    <message numerus="yes">
        <source> and its %n registered shortcut(s)</source>
        <translation>
            <numerusform> и её %n зарегистрированный ярлык</numerusform>
            <numerusform> и её %n зарегистрированных ярлыка</numerusform>
            <numerusform> и её %n зарегистрированных ярлыков</numerusform>
        </translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>You are about to delete &quot;%1&quot;%2.
This may be permanent and will completely delete the instance.

Are you sure?</source>
        <translation>Вы собираетесь удалить «%1»%2.
Возможно, безвозвратно: сборка будет удалена полностью.

Вы уверены?</translation>
    </message>
    <message>
        <source>Deleting</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>Delete for good?</source>
        <translation>Удалить навсегда?</translation>
    </message>
    <message>
        <source>The instance could not be moved to the trash. Delete it permanently?</source>
        <translation>Сборку не удалось переместить в корзину. Удалить её навсегда?</translation>
    </message>
    <message>
        <source>Failed to undo trashing instance</source>
        <translation>Не удалось вернуть сборку из корзины</translation>
    </message>
    <message>
        <source>Some instances and shortcuts could not be restored.
Please check your trashbin to manually restore them.</source>
        <translation>Некоторые сборки и ярлыки не удалось восстановить.
Восстановите их вручную из корзины.</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>Удаление группы</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the group &apos;%1&apos;?</source>
        <translation>Вы уверены, что хотите удалить группу «%1»?</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>Переименование группы</translation>
    </message>
    <message>
        <source>Cannot rename group</source>
        <translation>Нельзя переименовать группу</translation>
    </message>
    <message>
        <source>Cannot set empty name.</source>
        <translation>Название не может быть пустым.</translation>
    </message>
    <message>
        <source>Group already exists. :/</source>
        <translation>Такая группа уже есть. :/</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Metadata cache clear Failed!
To clear the metadata cache manually, press Folders -&gt; View Launcher Root Folder, and after closing the launcher delete the folder named &quot;meta&quot;
</source>
        <translation>Не удалось очистить кеш метаданных!
Чтобы очистить его вручную, выберите «Папки» → «Корневая папка лаунчера» и после закрытия лаунчера удалите папку «meta»
</translation>
    </message>
    <message>
        <source>Successfully added %1 to PATH</source>
        <translation>%1 добавлен в PATH</translation>
    </message>
    <message>
        <source>%1 was successfully added to your PATH. You can now start it by running `%2`.</source>
        <translation>%1 добавлен в PATH. Теперь его можно запустить командой «%2».</translation>
    </message>
    <message>
        <source>Failed to add %1 to PATH</source>
        <translation>Не удалось добавить %1 в PATH</translation>
    </message>
    <message>
        <source>An error occurred while trying to add %1 to PATH</source>
        <translation>При добавлении %1 в PATH произошла ошибка</translation>
    </message>
    <message>
        <source>Your instance folder contains &apos;!&apos; and this is known to cause Java problems!</source>
        <translation>В пути к папке сборок есть «!», а это вызывает проблемы с Java!</translation>
    </message>
    <message>
        <source>You have now two options: &lt;br/&gt; - change the instance folder in the settings &lt;br/&gt; - move this installation of %1 to a different folder</source>
        <translation>Есть два выхода: &lt;br/&gt; — сменить папку сборок в настройках &lt;br/&gt; — перенести эту установку %1 в другую папку</translation>
    </message>
    <message>
        <source>Your instance folder contains &apos;Rar$&apos; - that means you haven&apos;t extracted the launcher archive!</source>
        <translation>В пути к папке сборок есть «Rar$» — значит, вы не распаковали архив лаунчера!</translation>
    </message>
    <message>
        <source>Your instance folder is in a temporary folder: &apos;%1&apos;!</source>
        <translation>Папка сборок лежит во временной папке: «%1»!</translation>
    </message>
    <message>
        <source>This is a problem: &lt;br/&gt; - The launcher will likely be deleted without warning by the operating system &lt;br/&gt; - close the launcher now and extract it to a real location, not a temporary folder</source>
        <translation>Это проблема: &lt;br/&gt; — операционная система, скорее всего, удалит лаунчер без предупреждения &lt;br/&gt; — закройте лаунчер и распакуйте его в постоянное место, а не во временную папку</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Предупреждения</translation>
    </message>
    <message>
        <source>Task aborted</source>
        <translation>Задача прервана</translation>
    </message>
    <message>
        <source>The task has been aborted by the user.</source>
        <translation>Задача прервана пользователем.</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Install modpack</source>
        <translation>Установка модпака</translation>
    </message>
    <message>
        <source>Do you want to download and import a modpack from:
%1

URL:
%2</source>
        <translation>Скачать и импортировать модпак отсюда:
%1

Адрес:
%2</translation>
    </message>
    <message>
        <source>CurseForge cannot be reached from here.</source>
        <translation>CurseForge отсюда недоступен.</translation>
    </message>
    <message>
        <source>CurseForge sent a reply that cannot be read: %1</source>
        <translation>CurseForge прислал ответ, который не удалось прочитать: %1</translation>
    </message>
    <message>
        <source>CurseForge sent a file record that cannot be read: %1</source>
        <translation>CurseForge прислал запись о файле, которую не удалось прочитать: %1</translation>
    </message>
    <message>
        <source>The modpack, mod, or resource %1 is blocked for third-parties! Please download it manually.</source>
        <translation>Модпак, мод или ресурс %1 закрыт для сторонних программ! Скачайте его вручную.</translation>
    </message>
    <message>
        <source>Only secure (https) addresses can be downloaded: %1</source>
        <translation>Скачивать можно только по защищённым адресам (https): %1</translation>
    </message>
    <message>
        <source>There is no download cache to keep %1 in.</source>
        <translation>Нет кеша загрузок, где хранить %1.</translation>
    </message>
    <message>
        <source>Modpack download</source>
        <translation>Загрузка модпака</translation>
    </message>
    <message>
        <source>No instance!</source>
        <translation>Нет сборки!</translation>
    </message>
    <message>
        <source>No instance available to add the resource to.
Please create a new instance before attempting to install this resource again.</source>
        <translation>Некуда добавить ресурс: нет ни одной сборки.
Создайте сборку, прежде чем снова устанавливать этот ресурс.</translation>
    </message>
    <message>
        <source>Could not prepare %1 for installing.</source>
        <translation>Не удалось подготовить %1 к установке.</translation>
    </message>
    <message>
        <source>More News...</source>
        <translation>Больше новостей...</translation>
    </message>
    <message>
        <source>Open the development blog to read more news about %1.</source>
        <translation>Открыть блог разработчиков, чтобы почитать новости о %1.</translation>
    </message>
    <message>
        <source>&amp;Meow</source>
        <translation>&amp;Мяу</translation>
    </message>
    <message>
        <source>It&apos;s a fluffy kitty :3</source>
        <translation>Это пушистый котик :3</translation>
    </message>
    <message>
        <source>Status Bar</source>
        <translation>Строка состояния</translation>
    </message>
    <message>
        <source>Lock Toolbars</source>
        <translation>Закрепить панели инструментов</translation>
    </message>
    <message>
        <source>&amp;Undo Last Instance Deletion</source>
        <translation>&amp;Отменить удаление сборки</translation>
    </message>
    <message>
        <source>Add Instanc&amp;e...</source>
        <translation>Добавить с&amp;борку...</translation>
    </message>
    <message>
        <source>Add a new instance.</source>
        <translation>Добавить новую сборку.</translation>
    </message>
    <message>
        <source>&amp;Update...</source>
        <translation>&amp;Обновить...</translation>
    </message>
    <message>
        <source>Check for new updates for %1.</source>
        <translation>Проверить обновления %1.</translation>
    </message>
    <message>
        <source>Setti&amp;ngs...</source>
        <translation>&amp;Настройки...</translation>
    </message>
    <message>
        <source>Change settings.</source>
        <translation>Изменить настройки.</translation>
    </message>
    <message>
        <source>&amp;Manage Accounts...</source>
        <translation>&amp;Учётные записи...</translation>
    </message>
    <message>
        <source>&amp;Launch</source>
        <translation>&amp;Запустить</translation>
    </message>
    <message>
        <source>Launch the selected instance.</source>
        <translation>Запустить выбранную сборку.</translation>
    </message>
    <message>
        <source>&amp;Kill</source>
        <translation>&amp;Завершить</translation>
    </message>
    <message>
        <source>Kill the running instance.</source>
        <translation>Принудительно завершить запущенную сборку.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Rename the selected instance.</source>
        <translation>Переименовать выбранную сборку.</translation>
    </message>
    <message>
        <source>&amp;Change Group...</source>
        <translation>Сменить &amp;группу...</translation>
    </message>
    <message>
        <source>Change the selected instance&apos;s group.</source>
        <translation>Сменить группу выбранной сборки.</translation>
    </message>
    <message>
        <source>Change Icon</source>
        <translation>Сменить значок</translation>
    </message>
    <message>
        <source>Change the selected instance&apos;s icon.</source>
        <translation>Сменить значок выбранной сборки.</translation>
    </message>
    <message>
        <source>&amp;Edit...</source>
        <translation>&amp;Изменить...</translation>
    </message>
    <message>
        <source>Change the instance settings, mods and versions.</source>
        <translation>Изменить настройки, моды и версии сборки.</translation>
    </message>
    <message>
        <source>&amp;Folder</source>
        <translation>&amp;Папка</translation>
    </message>
    <message>
        <source>Open the selected instance&apos;s root folder in a file browser.</source>
        <translation>Открыть корневую папку выбранной сборки в файловом менеджере.</translation>
    </message>
    <message>
        <source>Dele&amp;te</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>Delete the selected instance.</source>
        <translation>Удалить выбранную сборку.</translation>
    </message>
    <message>
        <source>Cop&amp;y...</source>
        <translation>&amp;Копировать...</translation>
    </message>
    <message>
        <source>Copy the selected instance.</source>
        <translation>Скопировать выбранную сборку.</translation>
    </message>
    <message>
        <source>E&amp;xport...</source>
        <translation>&amp;Экспорт...</translation>
    </message>
    <message>
        <source>Export the selected instance to supported formats.</source>
        <translation>Экспортировать выбранную сборку в поддерживаемые форматы.</translation>
    </message>
    <message>
        <source>Quarn Launcher (zip)</source>
        <translation>TorvellaHold (zip)</translation>
    </message>
    <message>
        <source>Modrinth (mrpack)</source>
        <translation>Modrinth (mrpack)</translation>
    </message>
    <message>
        <source>CurseForge (zip)</source>
        <translation>CurseForge (zip)</translation>
    </message>
    <message>
        <source>Create Shortcut</source>
        <translation>Создать ярлык</translation>
    </message>
    <message>
        <source>Creates a shortcut on a selected folder to launch the selected instance.</source>
        <translation>Создать в выбранной папке ярлык для запуска выбранной сборки.</translation>
    </message>
    <message>
        <source>No accounts added!</source>
        <translation>Учётные записи не добавлены!</translation>
    </message>
    <message>
        <source>No Default Account</source>
        <translation>Нет учётной записи по умолчанию</translation>
    </message>
    <message>
        <source>Close &amp;Window</source>
        <translation>Закрыть &amp;окно</translation>
    </message>
    <message>
        <source>Close the current window</source>
        <translation>Закрыть текущее окно</translation>
    </message>
    <message>
        <source>&amp;Instances</source>
        <translation>&amp;Сборки</translation>
    </message>
    <message>
        <source>Open the instances folder in a file browser.</source>
        <translation>Открыть папку сборок в файловом менеджере.</translation>
    </message>
    <message>
        <source>Launcher &amp;Root</source>
        <translation>&amp;Корневая папка лаунчера</translation>
    </message>
    <message>
        <source>Open the launcher&apos;s root folder in a file browser.</source>
        <translation>Открыть корневую папку лаунчера в файловом менеджере.</translation>
    </message>
    <message>
        <source>&amp;Central Mods</source>
        <translation>&amp;Общие моды</translation>
    </message>
    <message>
        <source>Open the central mods folder in a file browser.</source>
        <translation>Открыть общую папку модов в файловом менеджере.</translation>
    </message>
    <message>
        <source>&amp;Skins</source>
        <translation>С&amp;кины</translation>
    </message>
    <message>
        <source>Open the skins folder in a file browser.</source>
        <translation>Открыть папку скинов в файловом менеджере.</translation>
    </message>
    <message>
        <source>Instance Icons</source>
        <translation>Значки сборок</translation>
    </message>
    <message>
        <source>Open the instance icons folder in a file browser.</source>
        <translation>Открыть папку значков сборок в файловом менеджере.</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Журналы</translation>
    </message>
    <message>
        <source>Open the logs folder in a file browser.</source>
        <translation>Открыть папку журналов в файловом менеджере.</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Темы</translation>
    </message>
    <message>
        <source>Report a Bug or Suggest a Feature</source>
        <translation>Сообщить об ошибке или предложить идею</translation>
    </message>
    <message>
        <source>Open the bug tracker to report a bug with %1.</source>
        <translation>Открыть трекер ошибок, чтобы сообщить об ошибке в %1.</translation>
    </message>
    <message>
        <source>&amp;Discord Guild</source>
        <translation>Сервер &amp;Discord</translation>
    </message>
    <message>
        <source>Open %1 Discord guild.</source>
        <translation>Открыть сервер %1 в Discord.</translation>
    </message>
    <message>
        <source>&amp;Matrix Space</source>
        <translation>Пространство &amp;Matrix</translation>
    </message>
    <message>
        <source>Open %1 Matrix space.</source>
        <translation>Открыть пространство %1 в Matrix.</translation>
    </message>
    <message>
        <source>Sub&amp;reddit</source>
        <translation>Саб&amp;реддит</translation>
    </message>
    <message>
        <source>Open %1 subreddit.</source>
        <translation>Открыть сабреддит %1.</translation>
    </message>
    <message>
        <source>&amp;About %1</source>
        <translation>&amp;О программе %1</translation>
    </message>
    <message>
        <source>View information about %1.</source>
        <translation>Сведения о %1.</translation>
    </message>
    <message>
        <source>&amp;Clear Metadata Cache</source>
        <translation>О&amp;чистить кеш метаданных</translation>
    </message>
    <message>
        <source>Clear cached metadata</source>
        <translation>Очистить кеш метаданных</translation>
    </message>
    <message>
        <source>View logs</source>
        <translation>Журналы</translation>
    </message>
    <message>
        <source>View current and previous launcher logs</source>
        <translation>Текущий и прошлые журналы лаунчера</translation>
    </message>
    <message>
        <source>Install to &amp;PATH</source>
        <translation>Установить в &amp;PATH</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Папки</translation>
    </message>
    <message>
        <source>Open one of the folders shared between instances.</source>
        <translation>Открыть одну из папок, общих для всех сборок.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Get help with %1 or Minecraft.</source>
        <translation>Помощь по %1 или Minecraft.</translation>
    </message>
    <message>
        <source>%1 &amp;Wiki</source>
        <translation>&amp;Вики %1</translation>
    </message>
    <message>
        <source>Open the %1 wiki</source>
        <translation>Открыть вики %1</translation>
    </message>
    <message>
        <source>&amp;Widget Themes</source>
        <translation>&amp;Темы оформления</translation>
    </message>
    <message>
        <source>Open the widget themes folder in a file browser.</source>
        <translation>Открыть папку тем оформления в файловом менеджере.</translation>
    </message>
    <message>
        <source>I&amp;con Theme</source>
        <translation>Тема &amp;значков</translation>
    </message>
    <message>
        <source>Open the icon theme folder in a file browser.</source>
        <translation>Открыть папку тем значков в файловом менеджере.</translation>
    </message>
    <message>
        <source>Cat Packs</source>
        <translation>Котики</translation>
    </message>
    <message>
        <source>Open the cat packs folder in a file browser.</source>
        <translation>Открыть папку наборов котиков в файловом менеджере.</translation>
    </message>
    <message>
        <source>Java</source>
        <translation>Java</translation>
    </message>
    <message>
        <source>Open the Java folder in a file browser. Only available if the built-in Java downloader is used.</source>
        <translation>Открыть папку Java в файловом менеджере. Доступно, только если используется встроенная загрузка Java.</translation>
    </message>
    <message>
        <source>Main Toolbar</source>
        <translation>Основная панель</translation>
    </message>
    <message>
        <source>News Toolbar</source>
        <translation>Панель новостей</translation>
    </message>
    <message>
        <source>Instance Toolbar</source>
        <translation>Панель сборки</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>F&amp;olders</source>
        <translation>П&amp;апки</translation>
    </message>
    <message>
        <source>&amp;Accounts</source>
        <translation>&amp;Учётные записи</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Install a %1 symlink to %2</source>
        <translation>Создать символьную ссылку %1 в %2</translation>
    </message>
    <message>
        <source>Instance not editable</source>
        <translation>Сборку нельзя изменить</translation>
    </message>
    <message>
        <source>This instance is not editable. It may be broken, invalid, or too old. Check logs for details.</source>
        <translation>Эту сборку нельзя изменить. Возможно, она повреждена, неверна или слишком старая. Подробности — в журналах.</translation>
    </message>
</context>
<context>
    <name>ManagedPackPage</name>
    <message>
        <source>Pack Information</source>
        <translation>Сведения о модпаке</translation>
    </message>
    <message>
        <source>Pack Name:</source>
        <translation>Название модпака:</translation>
    </message>
    <message>
        <source>placeholder</source>
        <translation>заполнитель</translation>
    </message>
    <message>
        <source>Current version:</source>
        <translation>Текущая версия:</translation>
    </message>
    <message>
        <source>Provider information:</source>
        <translation>Сведения о площадке:</translation>
    </message>
    <message>
        <source>Update to version:</source>
        <translation>Обновить до версии:</translation>
    </message>
    <message>
        <source>Fetching versions...</source>
        <translation>Получение версий...</translation>
    </message>
    <message>
        <source>Update From File</source>
        <translation>Обновить из файла</translation>
    </message>
    <message>
        <source>Changelog</source>
        <translation>Список изменений</translation>
    </message>
    <message>
        <source>No changelog available for this version!</source>
        <translation>Для этой версии нет списка изменений!</translation>
    </message>
    <message>
        <source>Reload page</source>
        <translation>Обновить страницу</translation>
    </message>
    <message>
        <source>Website: &lt;a href=%1&gt;%2&lt;/a&gt;    |    Pack ID: %3    |    Version ID: %4</source>
        <translation>Сайт: &lt;a href=%1&gt;%2&lt;/a&gt;    |    ID модпака: %3    |    ID версии: %4</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>Адрес:</translation>
    </message>
    <message>
        <source>Update Pack</source>
        <translation>Обновить модпак</translation>
    </message>
    <message>
        <source>This is a local modpack.
This can be updated either using a file in %1 format or an URL.
Do not use a different format than the one mentioned as it may break the instance.
Make sure you also trust the URL.
</source>
        <translation>Это локальный модпак.
Его можно обновить из файла в формате %1 или по адресу.
Не используйте другой формат: это может повредить сборку.
Убедитесь также, что адресу можно доверять.
</translation>
    </message>
    <message>
        <source>Failed to search for available versions.</source>
        <translation>Не удалось найти доступные версии.</translation>
    </message>
    <message>
        <source>Failed to request changelog data for this modpack.</source>
        <translation>Не удалось запросить список изменений этого модпака.</translation>
    </message>
    <message>
        <source>Cannot update!</source>
        <translation>Обновление невозможно!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>The instance list is not available, so the pack cannot be updated.</source>
        <translation>Список сборок недоступен, поэтому модпак нельзя обновить.</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Предупреждения</translation>
    </message>
    <message>
        <source>Task aborted</source>
        <translation>Задача прервана</translation>
    </message>
    <message>
        <source>The task has been aborted by the user.</source>
        <translation>Задача прервана пользователем.</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Update Successful</source>
        <translation>Обновление завершено</translation>
    </message>
    <message>
        <source>The instance updated to pack version %1 successfully.</source>
        <translation>Сборка обновлена до версии модпака %1.</translation>
    </message>
    <message>
        <source>Update Failed</source>
        <translation>Обновление не удалось</translation>
    </message>
    <message>
        <source>The instance failed to update to pack version %1. Please check launcher logs for more information.</source>
        <translation>Не удалось обновить сборку до версии модпака %1. Подробности — в журналах лаунчера.</translation>
    </message>
</context>
<context>
    <name>Meta::BaseEntityLoadTask</name>
    <message>
        <source>The meta-data file name %1 is not a valid path.</source>
        <translation>Имя файла метаданных %1 не является допустимым путём.</translation>
    </message>
    <message>
        <source>Loading local file</source>
        <translation>Загрузка локального файла</translation>
    </message>
    <message>
        <source>The meta-data server cannot be reached without the launcher&apos;s network services.</source>
        <translation>Без сетевых служб лаунчера сервер метаданных недоступен.</translation>
    </message>
</context>
<context>
    <name>Meta::Index</name>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Load meta for %1:%2</source>
        <comment>This is for the task name that loads the meta index.</comment>
        <translation>Загрузка метаданных %1:%2</translation>
    </message>
</context>
<context>
    <name>Meta::VersionList</name>
    <message>
        <source>Load meta for %1</source>
        <comment>This is for the task name that loads the meta index.</comment>
        <translation>Загрузка метаданных %1</translation>
    </message>
</context>
<context>
    <name>MinecraftAccount</name>
    <message>
        <source>Aborted</source>
        <translation>Прервано</translation>
    </message>
</context>
<context>
    <name>MinecraftInstance</name>
    <message>
        <source>Not launching: the launch script entry &quot;%1&quot; holds a line break.</source>
        <translation>Запуск отменён: запись сценария запуска «%1» содержит перевод строки.</translation>
    </message>
    <message>
        <source>&lt;SESSION ID&gt;</source>
        <translation>&lt;SESSION ID&gt;</translation>
    </message>
    <message>
        <source>&lt;ACCESS TOKEN&gt;</source>
        <translation>&lt;ACCESS TOKEN&gt;</translation>
    </message>
    <message>
        <source>&lt;PROFILE ID&gt;</source>
        <translation>&lt;PROFILE ID&gt;</translation>
    </message>
    <message>
        <source>Minecraft %1</source>
        <translation>Minecraft %1</translation>
    </message>
    <message>
        <source>, last played on %1 for %2</source>
        <translation>, последняя игра %1, длительность %2</translation>
    </message>
    <message>
        <source>, total played for %1</source>
        <translation>, всего в игре %1</translation>
    </message>
    <message>
        <source>, has crashed.</source>
        <translation>, игра вылетела.</translation>
    </message>
    <message>
        <source>&amp;Launch</source>
        <translation>&amp;Запустить</translation>
    </message>
    <message>
        <source>Launch &amp;Offline</source>
        <translation>Запустить &amp;без сети</translation>
    </message>
    <message>
        <source>Ctrl+Shift+O</source>
        <translation>Ctrl+Shift+O</translation>
    </message>
    <message>
        <source>Profilers</source>
        <translation>Профилировщики</translation>
    </message>
    <message>
        <source>&amp;No Profiler</source>
        <translation>Без про&amp;филировщика</translation>
    </message>
</context>
<context>
    <name>MinecraftPage</name>
    <message>
        <source>Minecraft</source>
        <translation>Minecraft</translation>
    </message>
</context>
<context>
    <name>MinecraftProfileStep</name>
    <message>
        <source>Fetching the Minecraft profile.</source>
        <translation>Получение профиля Minecraft.</translation>
    </message>
    <message>
        <source>Account has no Minecraft profile.</source>
        <translation>У учётной записи нет профиля Minecraft.</translation>
    </message>
    <message>
        <source>Minecraft Java profile acquisition failed: %1</source>
        <translation>Не удалось получить профиль Minecraft Java: %1</translation>
    </message>
    <message>
        <source>Minecraft Java profile response could not be parsed</source>
        <translation>Не удалось разобрать ответ с профилем Minecraft Java</translation>
    </message>
    <message>
        <source>Got Minecraft profile</source>
        <translation>Профиль Minecraft получен</translation>
    </message>
</context>
<context>
    <name>MinecraftSettingsWidget</name>
    <message>
        <source>Show time &amp;playing this instance</source>
        <translation>Показывать время &amp;игры в этой сборке</translation>
    </message>
    <message>
        <source>&amp;Record time playing this instance</source>
        <translation>&amp;Учитывать время игры в этой сборке</translation>
    </message>
    <message>
        <source>&lt;span style=&quot; font-weight:600; color:#f5c211;&quot;&gt;Warning&lt;/span&gt;&lt;span style=&quot; color:#f5c211;&quot;&gt;: The maximized option is not fully supported on this Minecraft version.&lt;/span&gt;</source>
        <translation>&lt;span style=&quot; font-weight:600; color:#f5c211;&quot;&gt;Внимание&lt;/span&gt;&lt;span style=&quot; color:#f5c211;&quot;&gt;: развёрнутое окно поддерживается в этой версии Minecraft не полностью.&lt;/span&gt;</translation>
    </message>
    <message>
        <source>Feral Interactive&apos;s GameMode could not be found on your system.</source>
        <translation>GameMode от Feral Interactive в системе не найден.</translation>
    </message>
    <message>
        <source>MangoHud could not be found on your system.</source>
        <translation>MangoHud в системе не найден.</translation>
    </message>
    <message>
        <source>Path to %1 library file</source>
        <translation>Путь к файлу библиотеки %1</translation>
    </message>
    <message>
        <source>Select Global Data Packs Folder</source>
        <translation>Выберите общую папку наборов данных</translation>
    </message>
    <message>
        <source>Open &amp;Global Settings</source>
        <translation>Открыть общие на&amp;стройки</translation>
    </message>
    <message>
        <source>The settings here are overrides for global settings.</source>
        <translation>Настройки здесь заменяют общие настройки.</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Java</source>
        <translation>Java</translation>
    </message>
    <message>
        <source>Tweaks</source>
        <translation>Доработки</translation>
    </message>
    <message>
        <source>Custom Commands</source>
        <translation>Свои команды</translation>
    </message>
    <message>
        <source>Environment Variables</source>
        <translation>Переменные окружения</translation>
    </message>
    <message>
        <source>Game &amp;Window</source>
        <translation>&amp;Окно игры</translation>
    </message>
    <message>
        <source>The base game only supports resolution. In order to simulate the maximized behavior the current implementation approximates the maximum display size.</source>
        <translation>Сама игра поддерживает только разрешение. Чтобы изобразить развёрнутое окно, берётся примерный наибольший размер экрана.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; color:#f5c211;&quot;&gt;Warning&lt;/span&gt;&lt;span style=&quot; color:#f5c211;&quot;&gt;: The maximized option may not be fully supported on all Minecraft versions.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; color:#f5c211;&quot;&gt;Внимание&lt;/span&gt;&lt;span style=&quot; color:#f5c211;&quot;&gt;: развёрнутое окно может поддерживаться не во всех версиях Minecraft.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Start Minecraft maximized</source>
        <translation>Запускать Minecraft в развёрнутом окне</translation>
    </message>
    <message>
        <source>&amp;Window Size:</source>
        <translation>&amp;Размер окна:</translation>
    </message>
    <message>
        <source>×</source>
        <translation>×</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>пикселей</translation>
    </message>
    <message>
        <source>When the game window opens, hide the launcher</source>
        <translation>Когда окно игры откроется, скрыть лаунчер</translation>
    </message>
    <message>
        <source>When the game window closes, quit the launcher</source>
        <translation>Когда окно игры закроется, выйти из лаунчера</translation>
    </message>
    <message>
        <source>&amp;Console Window</source>
        <translation>Окно &amp;консоли</translation>
    </message>
    <message>
        <source>When the game is launched, show the console window</source>
        <translation>При запуске игры показать окно консоли</translation>
    </message>
    <message>
        <source>When the game crashes, show the console window</source>
        <translation>При вылете игры показать окно консоли</translation>
    </message>
    <message>
        <source>When the game quits, hide the console window</source>
        <translation>При выходе из игры скрыть окно консоли</translation>
    </message>
    <message>
        <source>&amp;Global Data Packs</source>
        <translation>О&amp;бщие наборы данных</translation>
    </message>
    <message>
        <source>Allows installing data packs across all worlds if an applicable mod is installed.
It is most likely you will need to change the path - please refer to the mod&apos;s website.</source>
        <translation>Позволяет ставить наборы данных сразу во все миры, если установлен подходящий мод.
Скорее всего, путь придётся изменить — смотрите сайт мода.</translation>
    </message>
    <message>
        <source>Folder Path</source>
        <translation>Путь к папке</translation>
    </message>
    <message>
        <source>datapacks</source>
        <translation>datapacks</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Game &amp;Time</source>
        <translation>&amp;Время игры</translation>
    </message>
    <message>
        <source>Show time spent &amp;playing instances</source>
        <translation>Показывать время &amp;игры в сборках</translation>
    </message>
    <message>
        <source>&amp;Record time spent playing instances</source>
        <translation>&amp;Учитывать время игры в сборках</translation>
    </message>
    <message>
        <source>Show the &amp;total time played across instances</source>
        <translation>Показывать общее &amp;время игры во всех сборках</translation>
    </message>
    <message>
        <source>Always show durations in &amp;hours</source>
        <translation>Всегда показывать длительность в &amp;часах</translation>
    </message>
    <message>
        <source>Override &amp;Default Account</source>
        <translation>Другая учётная запись по умол&amp;чанию</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Учётная запись:</translation>
    </message>
    <message>
        <source>Enable Auto-&amp;join</source>
        <translation>&amp;Автовход</translation>
    </message>
    <message>
        <source>Singleplayer world:</source>
        <translation>Одиночный мир:</translation>
    </message>
    <message>
        <source>Server address:</source>
        <translation>Адрес сервера:</translation>
    </message>
    <message>
        <source>Override Mod Download &amp;Loaders</source>
        <translation>Свои &amp;загрузчики для скачивания модов</translation>
    </message>
    <message>
        <source>&amp;Legacy Tweaks</source>
        <translation>&amp;Старые доработки</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Emulates usages of old online services which are no longer operating.&lt;/p&gt;&lt;p&gt;Current fixes include: skin and online mode support.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Подменяет старые сетевые службы, которые больше не работают.&lt;/p&gt;&lt;p&gt;Сейчас исправляются скины и сетевой режим.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Enable online fixes (experimental)</source>
        <translation>Включить сетевые исправления (экспериментально)</translation>
    </message>
    <message>
        <source>&amp;Native Libraries</source>
        <translation>&amp;Нативные библиотеки</translation>
    </message>
    <message>
        <source>&amp;GLFW library path:</source>
        <translation>Путь к библиотеке &amp;GLFW:</translation>
    </message>
    <message>
        <source>&amp;OpenAL library path:</source>
        <translation>Путь к библиотеке &amp;OpenAL:</translation>
    </message>
    <message>
        <source>Use system installation of GLFW</source>
        <translation>Системная установка GLFW</translation>
    </message>
    <message>
        <source>Use system installation of OpenAL</source>
        <translation>Системная установка OpenAL</translation>
    </message>
    <message>
        <source>&amp;Performance</source>
        <translation>&amp;Производительность</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Enable Feral Interactive&apos;s GameMode, to potentially improve gaming performance.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Включить GameMode от Feral Interactive, чтобы, возможно, повысить производительность в игре.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Enable Feral GameMode</source>
        <translation>Включить Feral GameMode</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Enable MangoHud&apos;s advanced performance overlay.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Включить расширенный оверлей производительности MangoHud.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Enable MangoHud</source>
        <translation>Включить MangoHud</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Use the discrete GPU instead of the primary GPU.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Использовать дискретную видеокарту вместо основной.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Use discrete GPU</source>
        <translation>Дискретная видеокарта</translation>
    </message>
    <message>
        <source>Use Zink, a Mesa OpenGL driver that implements OpenGL on top of Vulkan. Performance may vary depending on the situation. Note: If no suitable Vulkan driver is found, software rendering will be used.</source>
        <translation>Использовать Zink — драйвер OpenGL из Mesa, работающий поверх Vulkan. Производительность зависит от ситуации. Примечание: если подходящего драйвера Vulkan нет, будет программная отрисовка.</translation>
    </message>
    <message>
        <source>Use Zink</source>
        <translation>Использовать Zink</translation>
    </message>
</context>
<context>
    <name>ModFilterWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Категории</translation>
    </message>
    <message>
        <source>Loaders</source>
        <translation>Загрузчики</translation>
    </message>
    <message>
        <source>NeoForge</source>
        <translation>NeoForge</translation>
    </message>
    <message>
        <source>Forge</source>
        <translation>Forge</translation>
    </message>
    <message>
        <source>Fabric</source>
        <translation>Fabric</translation>
    </message>
    <message>
        <source>Quilt</source>
        <translation>Quilt</translation>
    </message>
    <message>
        <source>Show More</source>
        <translation>Показать ещё</translation>
    </message>
    <message>
        <source>LiteLoader</source>
        <translation>LiteLoader</translation>
    </message>
    <message>
        <source>Babric</source>
        <translation>Babric</translation>
    </message>
    <message>
        <source>BTA (Babric)</source>
        <translation>BTA (Babric)</translation>
    </message>
    <message>
        <source>Legacy Fabric</source>
        <translation>Legacy Fabric</translation>
    </message>
    <message>
        <source>Ornithe</source>
        <translation>Ornithe</translation>
    </message>
    <message>
        <source>Rift</source>
        <translation>Rift</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>Версии</translation>
    </message>
    <message>
        <source>Show all versions</source>
        <translation>Показать все версии</translation>
    </message>
    <message>
        <source>Environments</source>
        <translation>Окружения</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Клиент</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>Hide installed items</source>
        <translation>Скрыть установленное</translation>
    </message>
    <message>
        <source>Open source only</source>
        <translation>Только с открытым кодом</translation>
    </message>
    <message>
        <source>Release type</source>
        <translation>Тип выпуска</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Выпуск</translation>
    </message>
    <message>
        <source>Beta</source>
        <translation>Бета</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>Альфа</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>All Versions</source>
        <translation>Все версии</translation>
    </message>
</context>
<context>
    <name>ModFolderModel</name>
    <message>
        <source>Enable</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Картинка</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation>Изменён</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Площадка</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Сторона</translation>
    </message>
    <message>
        <source>Loaders</source>
        <translation>Загрузчики</translation>
    </message>
    <message>
        <source>Minecraft Versions</source>
        <translation>Версии Minecraft</translation>
    </message>
    <message>
        <source>Release Type</source>
        <translation>Тип выпуска</translation>
    </message>
    <message>
        <source>Requires</source>
        <translation>Требует</translation>
    </message>
    <message>
        <source>Required By</source>
        <translation>Нужен для</translation>
    </message>
    <message>
        <source>Is the mod enabled?</source>
        <translation>Включён ли мод?</translation>
    </message>
    <message>
        <source>The name of the mod.</source>
        <translation>Название мода.</translation>
    </message>
    <message>
        <source>The version of the mod.</source>
        <translation>Версия мода.</translation>
    </message>
    <message>
        <source>The date and time this mod was last changed (or added).</source>
        <translation>Дата и время последнего изменения (или добавления) мода.</translation>
    </message>
    <message>
        <source>The source provider of the mod.</source>
        <translation>Площадка, с которой взят мод.</translation>
    </message>
    <message>
        <source>The size of the mod.</source>
        <translation>Размер мода.</translation>
    </message>
    <message>
        <source>On what environment the mod is running.</source>
        <translation>В каком окружении работает мод.</translation>
    </message>
    <message>
        <source>The mod loader.</source>
        <translation>Загрузчик модов.</translation>
    </message>
    <message>
        <source>The supported minecraft versions.</source>
        <translation>Поддерживаемые версии Minecraft.</translation>
    </message>
    <message>
        <source>The release type.</source>
        <translation>Тип выпуска.</translation>
    </message>
    <message>
        <source>For each mod, the number of other mods it depends on.</source>
        <translation>Сколько других модов нужно каждому моду.</translation>
    </message>
    <message>
        <source>For each mod, the number of other mods which depend on it.</source>
        <translation>Скольким другим модам нужен каждый мод.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Confirm toggle</source>
        <translation>Подтверждение переключения</translation>
    </message>
    <message>
        <source>Toggling these mod(s) will cause changes to other mods.
</source>
        <translation>Переключение этих модов изменит и другие моды.
</translation>
    </message>
    <message numerus="yes">
        <source>%n mod(s) will be enabled
</source>
        <translation>
            <numerusform>%n мод будет включён
</numerusform>
            <numerusform>%n мода будут включены
</numerusform>
            <numerusform>%n модов будут включены
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n mod(s) will be disabled
</source>
        <translation>
            <numerusform>%n мод будет выключен
</numerusform>
            <numerusform>%n мода будут выключены
</numerusform>
            <numerusform>%n модов будут выключены
</numerusform>
        </translation>
    </message>
    <message>
        <source>Do you want to automatically apply these related changes?
Ignoring them may break the game.</source>
        <translation>Применить эти связанные изменения автоматически?
Без них игра может сломаться.</translation>
    </message>
    <message>
        <source>Only Toggle Selected</source>
        <translation>Переключить только выбранные</translation>
    </message>
    <message>
        <source>Toggle Required Mods</source>
        <translation>Переключить и нужные моды</translation>
    </message>
    <message>
        <source>Confirm enable</source>
        <translation>Подтверждение включения</translation>
    </message>
    <message numerus="yes">
        <source>The enabled mod(s) require %n mod(s).
</source>
        <translation>
            <numerusform>Включённым модам нужен ещё %n мод.
</numerusform>
            <numerusform>Включённым модам нужны ещё %n мода.
</numerusform>
            <numerusform>Включённым модам нужны ещё %n модов.
</numerusform>
        </translation>
    </message>
    <message>
        <source>Would you like to enable them as well?
Ignoring them may break the game.</source>
        <translation>Включить и их тоже?
Без них игра может сломаться.</translation>
    </message>
    <message>
        <source>Only Enable Selected</source>
        <translation>Включить только выбранные</translation>
    </message>
    <message>
        <source>Enable Required</source>
        <translation>Включить и нужные</translation>
    </message>
    <message>
        <source>Confirm disable</source>
        <translation>Подтверждение выключения</translation>
    </message>
    <message numerus="yes">
        <source>The disabled mod(s) are required by %n mod(s).
</source>
        <translation>
            <numerusform>Выключенные моды нужны ещё %n моду.
</numerusform>
            <numerusform>Выключенные моды нужны ещё %n модам.
</numerusform>
            <numerusform>Выключенные моды нужны ещё %n модам.
</numerusform>
        </translation>
    </message>
    <message>
        <source>Would you like to disable them as well?
Ignoring them may break the game.</source>
        <translation>Выключить и их тоже?
Без них игра может сломаться.</translation>
    </message>
    <message>
        <source>Only Disable Selected</source>
        <translation>Выключить только выбранные</translation>
    </message>
    <message>
        <source>Disable Required</source>
        <translation>Выключить и нужные</translation>
    </message>
</context>
<context>
    <name>ModFolderPage</name>
    <message>
        <source>Mods</source>
        <translation>Моды</translation>
    </message>
    <message>
        <source>Download Mods</source>
        <translation>Скачать моды</translation>
    </message>
    <message>
        <source>Download mods from online mod platforms</source>
        <translation>Скачать моды с сетевых площадок модов</translation>
    </message>
    <message>
        <source>Try to check or update all selected mods (all mods if none are selected)</source>
        <translation>Проверить или обновить все выбранные моды (все, если ничего не выбрано)</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>Change a mod&apos;s version.</source>
        <translation>Сменить версию мода.</translation>
    </message>
    <message>
        <source>View the homepages of all selected mods.</source>
        <translation>Открыть домашние страницы всех выбранных модов.</translation>
    </message>
    <message>
        <source>Export mod&apos;s metadata to text.</source>
        <translation>Выгрузить метаданные модов в текст.</translation>
    </message>
    <message>
        <source>Mod updates are unavailable when metadata is disabled!</source>
        <translation>Моды нельзя обновлять, когда метаданные отключены!</translation>
    </message>
    <message>
        <source>Updating mods while the game is running may cause mod duplication and game crashes.
The old files may not be deleted as they are in use.
Are you sure you want to do this?</source>
        <translation>Обновление модов во время игры может привести к их дублированию и вылетам игры.
Старые файлы могут не удалиться, потому что используются.
Вы уверены, что хотите продолжить?</translation>
    </message>
    <message>
        <source>The mod updater was aborted!</source>
        <translation>Обновление модов прервано!</translation>
    </message>
    <message>
        <source>All selected mods are up-to-date! :)</source>
        <translation>Все выбранные моды обновлены! :)</translation>
    </message>
    <message>
        <source>All mods are up-to-date! :)</source>
        <translation>Все моды обновлены! :)</translation>
    </message>
    <message>
        <source>You are about to remove the metadata for %1 mods.
Are you sure?</source>
        <translation>Вы собираетесь удалить метаданные модов: %1.
Вы уверены?</translation>
    </message>
    <message>
        <source>Missing Mod Loader</source>
        <translation>Нет загрузчика модов</translation>
    </message>
    <message>
        <source>You need to install a compatible mod loader before installing mods. Would you like to do so?</source>
        <translation>Прежде чем ставить моды, нужно установить совместимый загрузчик модов. Установить его?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>No mod loader was installed. Please try again.</source>
        <translation>Загрузчик модов не установлен. Повторите попытку.</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>If you remove mods while the game is running it may crash your game.
Are you sure you want to do this?</source>
        <translation>Если удалить моды во время игры, игра может вылететь.
Вы уверены, что хотите продолжить?</translation>
    </message>
    <message>
        <source>Confirm Disable</source>
        <translation>Подтверждение отключения</translation>
    </message>
    <message>
        <source>The mods you are trying to delete are required by %1 mods.
Do you want to disable them?</source>
        <translation>Моды, которые вы удаляете, нужны другим модам (%1).
Отключить их?</translation>
    </message>
</context>
<context>
    <name>ModMinecraftJar</name>
    <message>
        <source>Couldn&apos;t create the bin folder for Minecraft.jar</source>
        <translation>Не удалось создать папку bin для Minecraft.jar</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove stale jar file: %1</source>
        <translation>Не удалось удалить устаревший jar-файл: %1</translation>
    </message>
    <message>
        <source>Failed to create the custom Minecraft jar file.</source>
        <translation>Не удалось создать свой jar-файл Minecraft.</translation>
    </message>
</context>
<context>
    <name>Modrinth::ModpackListModel</name>
    <message>
        <source>API version too old!
Please update %1!</source>
        <translation>Версия API слишком старая!
Обновите %1!</translation>
    </message>
    <message>
        <source>A network error occurred. Could not load modpacks.</source>
        <translation>Ошибка сети. Не удалось загрузить модпаки.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
</context>
<context>
    <name>ModrinthAPI</name>
    <message>
        <source>Sort by Relevance</source>
        <translation>По релевантности</translation>
    </message>
    <message>
        <source>Sort by Downloads</source>
        <translation>По загрузкам</translation>
    </message>
    <message>
        <source>Sort by Follows</source>
        <translation>По подписчикам</translation>
    </message>
    <message>
        <source>Sort by Newest</source>
        <translation>Сначала новые</translation>
    </message>
    <message>
        <source>Sort by Last Updated</source>
        <translation>По дате обновления</translation>
    </message>
</context>
<context>
    <name>ModrinthCheckUpdate</name>
    <message>
        <source>Preparing resources for Modrinth...</source>
        <translation>Подготовка ресурсов для Modrinth...</translation>
    </message>
    <message>
        <source>Waiting for the API response from Modrinth...</source>
        <translation>Ожидание ответа Modrinth...</translation>
    </message>
    <message>
        <source>Parsing the API response from Modrinth...</source>
        <translation>Разбор ответа Modrinth...</translation>
    </message>
</context>
<context>
    <name>ModrinthCreationTask</name>
    <message>
        <source>One of the files has a path that leads to an arbitrary location (%1). This is a security risk and isn&apos;t allowed.</source>
        <translation>Путь одного из файлов ведёт в произвольное место (%1). Это угроза безопасности, так нельзя.</translation>
    </message>
    <message>
        <source>The download address %1 of %2 is not an https address.</source>
        <translation>Адрес загрузки %1 для %2 не является адресом https.</translation>
    </message>
    <message>
        <source>The index names no Minecraft version among its dependencies.</source>
        <translation>Индекс не называет версию Minecraft среди зависимостей.</translation>
    </message>
    <message>
        <source>Could not understand pack index:
</source>
        <translation>Не удалось разобрать индекс модпака:
</translation>
    </message>
    <message>
        <source>Could not read the entries of %1.</source>
        <translation>Не удалось прочитать содержимое %1.</translation>
    </message>
    <message>
        <source>The pack&apos;s archive holds an override with a path that leads to an arbitrary location (%1). This is a security risk and isn&apos;t allowed.</source>
        <translation>В архиве модпака есть файл overrides, путь которого ведёт в произвольное место (%1). Это угроза безопасности, так нельзя.</translation>
    </message>
    <message>
        <source> (version %1)</source>
        <translation> (версия %1)</translation>
    </message>
    <message>
        <source>Could not keep the pack index with the instance.</source>
        <translation>Не удалось сохранить индекс модпака в сборке.</translation>
    </message>
    <message>
        <source>Could not rename the overrides folder:
</source>
        <translation>Не удалось переименовать папку overrides:
</translation>
    </message>
    <message>
        <source>Could not rename the client overrides folder:
</source>
        <translation>Не удалось переименовать папку client-overrides:
</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is missing a download link. This is invalid in the pack format.</source>
        <translation>У файла «%1» нет ссылки на загрузку. Формат модпака этого не допускает.</translation>
    </message>
    <message>
        <source>Downloading mods...</source>
        <translation>Загрузка модов...</translation>
    </message>
    <message>
        <source>The pack&apos;s files could not be downloaded.</source>
        <translation>Не удалось скачать файлы модпака.</translation>
    </message>
    <message>
        <source>%1 out of %2 complete</source>
        <translation>Готово %1 из %2</translation>
    </message>
    <message>
        <source>The file %1 cannot be made on this system: %2.</source>
        <translation>Файл %1 нельзя создать в этой системе: %2.</translation>
    </message>
    <message>
        <source>The index names %1 and %2, which are one file.</source>
        <translation>Индекс называет %1 и %2, а это один и тот же файл.</translation>
    </message>
    <message>
        <source>The pack places %2 below %1, which is one of its files.</source>
        <translation>Модпак кладёт %2 внутрь %1, а это один из его файлов.</translation>
    </message>
    <message>
        <source>The %1 &quot;%2&quot; is no version: it holds a separator or &quot;..&quot;.</source>
        <translation>%1 «%2» — не версия: в нём есть разделитель или «..».</translation>
    </message>
    <message>
        <source>The file %1 was redirected to %2, which is not an https address.</source>
        <translation>Файл %1 перенаправлен на %2, а это не адрес https.</translation>
    </message>
    <message>
        <source>The file %1 was redirected to %2, a host you did not accept.</source>
        <translation>Файл %1 перенаправлен на %2 — сервер, который вы не разрешали.</translation>
    </message>
</context>
<context>
    <name>ModrinthManagedPackPage</name>
    <message>
        <source>Fetching changelogs...</source>
        <translation>Получение списков изменений...</translation>
    </message>
    <message>
        <source>Modrinth pack</source>
        <translation>Модпак Modrinth</translation>
    </message>
</context>
<context>
    <name>ModrinthPackExportTask</name>
    <message>
        <source>Searching for files...</source>
        <translation>Поиск файлов...</translation>
    </message>
    <message>
        <source>Could not search for files</source>
        <translation>Не удалось найти файлы</translation>
    </message>
    <message>
        <source>Finding file hashes...</source>
        <translation>Вычисление хешей файлов...</translation>
    </message>
    <message>
        <source>Finding versions for hashes...</source>
        <translation>Поиск версий по хешам...</translation>
    </message>
    <message>
        <source>Could not ask Modrinth for the files of the pack</source>
        <translation>Не удалось запросить у Modrinth файлы модпака</translation>
    </message>
    <message>
        <source>Failed to parse versions response: %1</source>
        <translation>Не удалось разобрать ответ со списком версий: %1</translation>
    </message>
    <message>
        <source>The instance was removed during the export</source>
        <translation>Сборка была удалена во время экспорта</translation>
    </message>
    <message>
        <source>Adding files...</source>
        <translation>Добавление файлов...</translation>
    </message>
</context>
<context>
    <name>ModrinthPage</name>
    <message>
        <source>Sort by Relevance</source>
        <translation>По релевантности</translation>
    </message>
    <message>
        <source>Sort by Total Downloads</source>
        <translation>По числу загрузок</translation>
    </message>
    <message>
        <source>Sort by Follows</source>
        <translation>По подписчикам</translation>
    </message>
    <message>
        <source>Sort by Newest</source>
        <translation>Сначала новые</translation>
    </message>
    <message>
        <source>Sort by Last Updated</source>
        <translation>По дате обновления</translation>
    </message>
    <message>
        <source>Modrinth</source>
        <translation>Modrinth</translation>
    </message>
</context>
<context>
    <name>MojangVersionFormat</name>
    <message>
        <source>The &apos;minimumLauncherVersion&apos; value of this version (%1) is higher than supported by %3 (%2). It might not work properly!</source>
        <translation>Значение «minimumLauncherVersion» этой версии (%1) выше, чем поддерживает %3 (%2). Она может работать неправильно!</translation>
    </message>
    <message>
        <source>Library %1 name is broken and cannot be processed.</source>
        <translation>Имя библиотеки %1 испорчено, её нельзя обработать.</translation>
    </message>
</context>
<context>
    <name>MultipleOptionsTask</name>
    <message>
        <source>All attempts have failed!</source>
        <translation>Все попытки не удались!</translation>
    </message>
    <message>
        <source>Attempting task %1 out of %2</source>
        <translation>Попытка %1 из %2</translation>
    </message>
</context>
<context>
    <name>Net</name>
    <message>
        <source>Its %1 digest is %2, but %3 was expected.</source>
        <translation>Её хеш %1 — %2, а ожидался %3.</translation>
    </message>
    <message>
        <source>The expected checksum &quot;%1&quot; is not a whole %2 digest, so the download cannot be checked.</source>
        <translation>Ожидаемая контрольная сумма «%1» не является полным хешем %2, поэтому загрузку нельзя проверить.</translation>
    </message>
</context>
<context>
    <name>Net::ByteArraySink</name>
    <message>
        <source>The download of %1 was refused. %2</source>
        <translation>Загрузка %1 отклонена. %2</translation>
    </message>
</context>
<context>
    <name>Net::FileSink</name>
    <message>
        <source>The download of %1 was refused. %2</source>
        <translation>Загрузка %1 отклонена. %2</translation>
    </message>
</context>
<context>
    <name>Net::NetRequest</name>
    <message>
        <source>Requesting %1</source>
        <translation>Запрос %1</translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>0 B/s</source>
        <translation>0 B/s</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестно</translation>
    </message>
    <message>
        <source>%1 /s (%2)</source>
        <translation>%1 /s (%2)</translation>
    </message>
    <message numerus="yes">
        <source>Request Rate Limited for %n second(s): Retry After %1</source>
        <comment>seconds</comment>
        <translation>
            <numerusform>Превышен предел запросов, ждём %n секунду: повтор после %1</numerusform>
            <numerusform>Превышен предел запросов, ждём %n секунды: повтор после %1</numerusform>
            <numerusform>Превышен предел запросов, ждём %n секунд: повтор после %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Rate Limited: Waiting %n second(s)</source>
        <comment>seconds</comment>
        <translation>
            <numerusform>Превышен предел запросов: ждём %n секунду</numerusform>
            <numerusform>Превышен предел запросов: ждём %n секунды</numerusform>
            <numerusform>Превышен предел запросов: ждём %n секунд</numerusform>
        </translation>
    </message>
    <message>
        <source>The server sent an unreadable redirect: %1</source>
        <translation>Сервер прислал нечитаемое перенаправление: %1</translation>
    </message>
    <message>
        <source>Too many redirects while requesting %1.</source>
        <translation>Слишком много перенаправлений при запросе %1.</translation>
    </message>
    <message>
        <source>Refusing the redirect from %1 to %2: it leaves the secure connection.</source>
        <translation>Перенаправление с %1 на %2 отклонено: оно уходит с защищённого соединения.</translation>
    </message>
    <message>
        <source>There is no room on the disk for %1 (%2). Free some space and try again.</source>
        <translation>На диске нет места для %1 (%2). Освободите место и повторите попытку.</translation>
    </message>
    <message>
        <source>The launcher may not write %1 (%2). Check the permissions of its folder and try again.</source>
        <translation>Лаунчеру не разрешено записать %1 (%2). Проверьте права доступа к его папке и повторите попытку.</translation>
    </message>
    <message>
        <source>The transfer of %1 failed: the server&apos;s name was not found. Check the connection to the internet.</source>
        <translation>Не удалось скачать %1: имя сервера не найдено. Проверьте подключение к Интернету.</translation>
    </message>
    <message>
        <source>The transfer of %1 failed: the server refused the connection.</source>
        <translation>Не удалось скачать %1: сервер отклонил подключение.</translation>
    </message>
    <message>
        <source>The transfer of %1 failed: the server did not answer in time.</source>
        <translation>Не удалось скачать %1: сервер не ответил вовремя.</translation>
    </message>
    <message>
        <source>The transfer of %1 failed: the secure connection could not be set up (TLS).</source>
        <translation>Не удалось скачать %1: не удалось установить защищённое соединение (TLS).</translation>
    </message>
    <message>
        <source>The transfer of %1 failed: the connection broke off.</source>
        <translation>Не удалось скачать %1: соединение оборвалось.</translation>
    </message>
    <message>
        <source>The transfer of %1 failed: the server does not have it (HTTP %2).</source>
        <translation>Не удалось скачать %1: на сервере этого нет (HTTP %2).</translation>
    </message>
    <message>
        <source>The transfer of %1 failed: the server refused access (HTTP %2).</source>
        <translation>Не удалось скачать %1: сервер отказал в доступе (HTTP %2).</translation>
    </message>
    <message>
        <source>The transfer of %1 failed: the server failed to answer (HTTP %2).</source>
        <translation>Не удалось скачать %1: сервер не смог ответить (HTTP %2).</translation>
    </message>
    <message>
        <source>The transfer of %1 failed: the server refused the request (HTTP %2).</source>
        <translation>Не удалось скачать %1: сервер отклонил запрос (HTTP %2).</translation>
    </message>
    <message>
        <source>The transfer of %1 failed: the transfer failed.</source>
        <translation>Не удалось скачать %1: передача не удалась.</translation>
    </message>
    <message>
        <source>Refusing the redirect from %1 to %2: only web addresses are followed.</source>
        <translation>Перенаправление с %1 на %2 отклонено: допускаются только веб-адреса.</translation>
    </message>
    <message>
        <source>Refusing the redirect from %1 to %2: it leads to this computer.</source>
        <translation>Перенаправление с %1 на %2 отклонено: оно ведёт на этот компьютер.</translation>
    </message>
</context>
<context>
    <name>NetJob</name>
    <message>
        <source>Failed to abort all tasks in the NetJob!</source>
        <translation>Не удалось остановить все загрузки!</translation>
    </message>
    <message numerus="yes">
        <source>Executing %n task(s) (%1 out of %2 are done)</source>
        <translation>
            <numerusform>Выполняется %n задача (готово %1 из %2)</numerusform>
            <numerusform>Выполняются %n задачи (готово %1 из %2)</numerusform>
            <numerusform>Выполняются %n задач (готово %1 из %2)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NetworkJobFailedDialog</name>
    <message>
        <source>Network error</source>
        <translation>Ошибка сети</translation>
    </message>
    <message>
        <source>A network operation has failed: %1</source>
        <translation>Сетевая операция не удалась: %1</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>What would you like to do?</source>
        <translation>Что сделать?</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Copy URL</source>
        <translation>Копировать адрес</translation>
    </message>
    <message>
        <source>All %1 requests have failed after %2 attempts</source>
        <translation>Все запросы (%1) не удались после попыток: %2</translation>
    </message>
    <message>
        <source>Out of %1 requests, %2 have failed after %3 attempts</source>
        <translation>Из запросов (%1) не удались %2 после попыток: %3</translation>
    </message>
    <message>
        <source>Out of %1 requests, only %2 succeeded after %3 attempts</source>
        <translation>Из запросов (%1) удались только %2 после попыток: %3</translation>
    </message>
</context>
<context>
    <name>NewComponentDialog</name>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Название:</translation>
    </message>
    <message>
        <source>uid</source>
        <translation>uid</translation>
    </message>
    <message>
        <source>&amp;UID:</source>
        <translation>&amp;UID:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Add Empty Component</source>
        <translation>Добавить пустой компонент</translation>
    </message>
</context>
<context>
    <name>NewInstanceDialog</name>
    <message>
        <source>New Instance</source>
        <translation>Новая сборка</translation>
    </message>
    <message>
        <source>Instance icon</source>
        <translation>Значок сборки</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Название:</translation>
    </message>
    <message>
        <source>&amp;Group:</source>
        <translation>&amp;Группа:</translation>
    </message>
    <message>
        <source>No group</source>
        <translation>Без группы</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
</context>
<context>
    <name>NewsChecker</name>
    <message>
        <source>Failed to load news RSS feed:
%1</source>
        <translation>Не удалось загрузить RSS-ленту новостей:
%1</translation>
    </message>
    <message>
        <source>The download cache is not available.</source>
        <translation>Кеш загрузок недоступен.</translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation>Не удалось открыть %1: %2</translation>
    </message>
    <message>
        <source>The news feed %1 is larger than %2 MiB.</source>
        <translation>Лента новостей %1 больше %2 МиБ.</translation>
    </message>
    <message>
        <source>The news feed %1 nests its elements deeper than %2 levels.</source>
        <translation>Элементы ленты новостей %1 вложены глубже %2 уровней.</translation>
    </message>
</context>
<context>
    <name>NewsDialog</name>
    <message>
        <source>News</source>
        <translation>Новости</translation>
    </message>
    <message>
        <source>Placeholder</source>
        <translation>Заполнитель</translation>
    </message>
    <message>
        <source>Hide article list</source>
        <translation>Скрыть список статей</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Show article list</source>
        <translation>Показать список статей</translation>
    </message>
</context>
<context>
    <name>NewsEntry</name>
    <message>
        <source>Untitled</source>
        <translation>Без названия</translation>
    </message>
    <message>
        <source>No content.</source>
        <translation>Нет содержимого.</translation>
    </message>
</context>
<context>
    <name>NilModFolderPage</name>
    <message>
        <source>Nilmods</source>
        <translation>Nilmods</translation>
    </message>
</context>
<context>
    <name>NotesPage</name>
    <message>
        <source>Notes</source>
        <translation>Заметки</translation>
    </message>
</context>
<context>
    <name>NullInstance</name>
    <message>
        <source>Unknown instance type</source>
        <translation>Неизвестный тип сборки</translation>
    </message>
</context>
<context>
    <name>OneSixVersionFormat</name>
    <message>
        <source>The component&apos;s &apos;uid&apos; contains illegal characters! This can cause security issues.</source>
        <translation>«uid» компонента содержит недопустимые символы! Это угрожает безопасности.</translation>
    </message>
    <message>
        <source>Version file has both &apos;+libraries&apos; and &apos;libraries&apos;. This is no longer supported.</source>
        <translation>В файле версии есть и «+libraries», и «libraries». Так больше нельзя.</translation>
    </message>
    <message>
        <source>URL for the main jar could not be determined - Mojang removed the server that we used as fallback.</source>
        <translation>Не удалось определить адрес основного jar-файла: Mojang убрали сервер, который был запасным.</translation>
    </message>
    <message>
        <source>Version file contains unsupported element &apos;%1&apos;</source>
        <translation>Файл версии содержит неподдерживаемый элемент «%1»</translation>
    </message>
</context>
<context>
    <name>OptionalModDialog</name>
    <message>
        <source>Select Optional Mods</source>
        <translation>Выбор необязательных модов</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Снять все</translation>
    </message>
    <message>
        <source>Unchecked mods will be disabled.</source>
        <translation>Неотмеченные моды будут отключены.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>OtherLogsPage</name>
    <message>
        <source>Other Logs</source>
        <translation>Другие журналы</translation>
    </message>
    <message>
        <source>&amp;Delete Selected</source>
        <translation>&amp;Удалить выбранный</translation>
    </message>
    <message>
        <source>Delete the selected log</source>
        <translation>Удалить выбранный журнал</translation>
    </message>
    <message>
        <source>Delete &amp;All</source>
        <translation>Удалить &amp;все</translation>
    </message>
    <message>
        <source>Delete all the logs</source>
        <translation>Удалить все журналы</translation>
    </message>
    <message>
        <source>Keep updating</source>
        <translation>Обновлять</translation>
    </message>
    <message>
        <source>Wrap lines</source>
        <translation>Переносить строки</translation>
    </message>
    <message>
        <source>Color lines</source>
        <translation>Цвета строк</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Copy the whole log into the clipboard</source>
        <translation>Скопировать весь журнал в буфер обмена</translation>
    </message>
    <message>
        <source>&amp;Upload</source>
        <translation>&amp;Выгрузить</translation>
    </message>
    <message>
        <source>Upload the log to the paste service configured in preferences</source>
        <translation>Выгрузить журнал на сервис вставок, выбранный в настройках</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Найти</translation>
    </message>
    <message>
        <source>&amp;Bottom</source>
        <translation>В &amp;конец</translation>
    </message>
    <message>
        <source>Scroll all the way to bottom</source>
        <translation>Прокрутить в самый конец</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Перечитать</translation>
    </message>
    <message>
        <source>Clear the log</source>
        <translation>Очистить журнал</translation>
    </message>
    <message>
        <source>Reload the contents of the log from the disk</source>
        <translation>Заново прочитать журнал с диска</translation>
    </message>
    <message>
        <source>Current logs</source>
        <translation>Текущий журнал</translation>
    </message>
    <message>
        <source>Cannot display this log since the log length surpassed %1 lines.</source>
        <translation>Этот журнал нельзя показать: в нём больше %1 строк.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Unable to open %1 for reading: %2</source>
        <translation>Не удалось открыть %1 для чтения: %2</translation>
    </message>
    <message>
        <source>The file (%1) is too big. You may want to open it in a viewer optimized for large files.</source>
        <translation>Файл (%1) слишком велик. Откройте его в программе для просмотра больших файлов.</translation>
    </message>
    <message>
        <source>The file (%1) encountered an error when reading: %2.</source>
        <translation>При чтении файла (%1) произошла ошибка: %2.</translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>You are about to delete &quot;%1&quot;.
This may be permanent and it will be gone from the logs folder.

Are you sure?</source>
        <translation>Файл «%1» будет удалён.
Возможно, безвозвратно: из папки журналов он исчезнет.

Продолжить?</translation>
    </message>
    <message>
        <source>Unable to delete %1: %2</source>
        <translation>Не удалось удалить %1: %2</translation>
    </message>
    <message>
        <source>Confirm Cleanup</source>
        <translation>Подтверждение очистки</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all these files?
%1</source>
        <translation>Удалить все эти файлы?
%1</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all log files?</source>
        <translation>Удалить все файлы журналов?</translation>
    </message>
    <message>
        <source>Couldn&apos;t delete some files:
%1</source>
        <translation>Не удалось удалить некоторые файлы:
%1</translation>
    </message>
    <message>
        <source>Couldn&apos;t delete some files!</source>
        <translation>Не удалось удалить некоторые файлы!</translation>
    </message>
</context>
<context>
    <name>PackExport</name>
    <message>
        <source>The pack cannot be exported because the component list of the instance could not be read: %1</source>
        <translation>Модпак нельзя экспортировать: не удалось прочитать список компонентов сборки: %1</translation>
    </message>
    <message>
        <source>The pack cannot be exported because the instance names no Minecraft version, and a pack without one cannot be installed.</source>
        <translation>Модпак нельзя экспортировать: сборка не называет версию Minecraft, а модпак без неё не установить.</translation>
    </message>
</context>
<context>
    <name>PackFilePrompts</name>
    <message>
        <source>%1 (inside the pack&apos;s archive)</source>
        <translation>%1 (внутри архива модпака)</translation>
    </message>
    <message>
        <source>%1 (from %2)</source>
        <translation>%1 (с %2)</translation>
    </message>
    <message>
        <source>The pack holds files that do not come from a trusted download host, and this launcher cannot ask you to confirm them yet, so nothing was installed:
%1</source>
        <translation>В модпаке есть файлы не с доверенного сервера загрузки, а этот лаунчер пока не умеет спрашивать о них подтверждения, поэтому ничего не установлено:
%1</translation>
    </message>
</context>
<context>
    <name>PackFiles</name>
    <message>
        <source>No index file.</source>
        <translation>Нет файла индекса.</translation>
    </message>
    <message>
        <source>We couldn&apos;t find a suitable index file for the older version. This may cause some of the files to be duplicated. Do you want to continue?</source>
        <translation>Не найден подходящий файл индекса для старой версии. Некоторые файлы могут задвоиться. Продолжить?</translation>
    </message>
</context>
<context>
    <name>PackLink</name>
    <message>
        <source>Only secure (https) addresses can be downloaded: %1</source>
        <translation>Скачивать можно только по защищённым адресам (https): %1</translation>
    </message>
    <message>
        <source>Invalid import link: missing &apos;url&apos; parameter.</source>
        <translation>Неверная ссылка импорта: нет параметра «url».</translation>
    </message>
    <message>
        <source>Invalid import link: URL must be http(s).</source>
        <translation>Неверная ссылка импорта: адрес должен быть http(s).</translation>
    </message>
</context>
<context>
    <name>PackPaths</name>
    <message>
        <source>the name %1 is longer than a file name may be</source>
        <translation>имя %1 длиннее, чем может быть имя файла</translation>
    </message>
    <message>
        <source>the path is longer than this system allows</source>
        <translation>путь длиннее, чем разрешает эта система</translation>
    </message>
</context>
<context>
    <name>PackProfile</name>
    <message>
        <source>Components file %1 doesn&apos;t exist. This should never happen.</source>
        <translation>Файла компонентов %1 нет. Такого не должно быть.</translation>
    </message>
    <message>
        <source>Couldn&apos;t open %1 for reading: %2</source>
        <translation>Не удалось открыть %1 для чтения: %2</translation>
    </message>
    <message>
        <source>Couldn&apos;t parse %1 as json: %2</source>
        <translation>Не удалось разобрать %1 как JSON: %2</translation>
    </message>
    <message>
        <source>Invalid component file version, expected %1</source>
        <translation>Неверная версия файла компонентов, ожидалась %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t parse %1 : bad file format</source>
        <translation>Не удалось разобрать %1: неверный формат файла</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Прервано</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>%1 (Custom)</source>
        <translation>%1 (своя)</translation>
    </message>
</context>
<context>
    <name>PageDialog</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;ОК</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Отмена</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
</context>
<context>
    <name>PasteUpload</name>
    <message>
        <source>Unknown paste service type %1.</source>
        <translation>Неизвестный тип службы вставок: %1.</translation>
    </message>
</context>
<context>
    <name>PasteWizardPage</name>
    <message>
        <source>The default paste service has changed to %1. Please choose what you want to do with your settings.</source>
        <translation>Служба вставок по умолчанию сменилась на %1. Выберите, что сделать с вашими настройками.</translation>
    </message>
    <message>
        <source>Use new default service</source>
        <translation>Новая служба по умолчанию</translation>
    </message>
    <message>
        <source>Keep previous settings</source>
        <translation>Оставить прежние настройки</translation>
    </message>
</context>
<context>
    <name>PixmapCache</name>
    <message>
        <source>pixmap cache misses by eviction happened too fast, increasing cache size to</source>
        <translation>кеш изображений вытесняется слишком быстро, размер кеша увеличен до</translation>
    </message>
    <message>
        <source>pixmap cache misses by eviction happened too fast, doing nothing as the cache size reached it&apos;s limit</source>
        <translation>кеш изображений вытесняется слишком быстро, но размер кеша уже предельный</translation>
    </message>
</context>
<context>
    <name>PlatformManagedPackPage</name>
    <message>
        <source>%1 (Current)</source>
        <translation>%1 (текущая)</translation>
    </message>
    <message>
        <source>Choose update file</source>
        <translation>Выберите файл обновления</translation>
    </message>
</context>
<context>
    <name>PlatformPackPage</name>
    <message>
        <source>Filter options</source>
        <translation>Параметры фильтра</translation>
    </message>
    <message>
        <source>Search and filter...</source>
        <translation>Поиск и фильтр...</translation>
    </message>
    <message>
        <source>Version selected:</source>
        <translation>Выбрана версия:</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>No version is available!</source>
        <translation>Нет доступных версий!</translation>
    </message>
    <message>
        <source> by </source>
        <translation> — автор: </translation>
    </message>
    <message>
        <source>&lt;b&gt;This project has been archived. It will not receive any further updates unless the author decides to unarchive the project.&lt;/b&gt;</source>
        <translation>&lt;b&gt;Этот проект в архиве. Обновлений больше не будет, если автор не вернёт проект из архива.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Donate information: </source>
        <translation>Поддержать автора: </translation>
    </message>
    <message>
        <source>External links:</source>
        <translation>Внешние ссылки:</translation>
    </message>
    <message>
        <source>Issues: &lt;a href=%1&gt;%1&lt;/a&gt;</source>
        <translation>Проблемы: &lt;a href=%1&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Wiki: &lt;a href=%1&gt;%1&lt;/a&gt;</source>
        <translation>Вики: &lt;a href=%1&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Source code: &lt;a href=%1&gt;%1&lt;/a&gt;</source>
        <translation>Исходный код: &lt;a href=%1&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Discord: &lt;a href=%1&gt;%1&lt;/a&gt;</source>
        <translation>Discord: &lt;a href=%1&gt;%1&lt;/a&gt;</translation>
    </message>
</context>
<context>
    <name>PlayerSkinDownload</name>
    <message>
        <source>failed to parse get user UUID response</source>
        <translation>не удалось разобрать ответ с UUID игрока</translation>
    </message>
    <message>
        <source>user id is empty</source>
        <translation>пустой идентификатор игрока</translation>
    </message>
    <message>
        <source>Download user skin</source>
        <translation>Загрузка скина игрока</translation>
    </message>
    <message>
        <source>failed to get user UUID</source>
        <translation>не удалось получить UUID игрока</translation>
    </message>
    <message>
        <source>failed to get user profile</source>
        <translation>не удалось получить профиль игрока</translation>
    </message>
    <message>
        <source>failed to download skin</source>
        <translation>не удалось скачать скин</translation>
    </message>
    <message>
        <source>failed to parse get user profile response</source>
        <translation>не удалось разобрать ответ с профилем игрока</translation>
    </message>
</context>
<context>
    <name>PostLaunchCommand</name>
    <message>
        <source>Running Post-Launch command: %1</source>
        <translation>Выполняется команда после запуска: %1</translation>
    </message>
    <message>
        <source>Post-Launch command failed with code %1.

</source>
        <translation>Команда после запуска завершилась с кодом %1.

</translation>
    </message>
    <message>
        <source>Post-Launch command ran successfully.

</source>
        <translation>Команда после запуска выполнена успешно.

</translation>
    </message>
    <message>
        <source>The Post-Launch command is empty.

</source>
        <translation>Команда после запуска пуста.

</translation>
    </message>
</context>
<context>
    <name>PreLaunchCommand</name>
    <message>
        <source>Running Pre-Launch command: %1</source>
        <translation>Выполняется команда перед запуском: %1</translation>
    </message>
    <message>
        <source>Pre-Launch command failed with code %1.

</source>
        <translation>Команда перед запуском завершилась с кодом %1.

</translation>
    </message>
    <message>
        <source>Pre-Launch command ran successfully.

</source>
        <translation>Команда перед запуском выполнена успешно.

</translation>
    </message>
    <message>
        <source>The Pre-Launch command is empty.

</source>
        <translation>Команда перед запуском пуста.

</translation>
    </message>
</context>
<context>
    <name>ProfileSelectDialog</name>
    <message>
        <source>Select an Account</source>
        <translation>Выбор учётной записи</translation>
    </message>
    <message>
        <source>Select a profile.</source>
        <translation>Выберите профиль.</translation>
    </message>
    <message>
        <source>Use as default?</source>
        <translation>Использовать по умолчанию?</translation>
    </message>
    <message>
        <source>Use as default for this instance only?</source>
        <translation>Использовать по умолчанию только для этой сборки?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>ProfileSetupDialog</name>
    <message>
        <source>Choose Minecraft name</source>
        <translation>Выбор имени в Minecraft</translation>
    </message>
    <message>
        <source>You just need to take one more step to be able to play Minecraft on this account.

Choose your name carefully:</source>
        <translation>Остался один шаг, чтобы играть в Minecraft с этой учётной записью.

Выберите имя внимательно:</translation>
    </message>
    <message>
        <source>Errors go here</source>
        <translation>Здесь будут ошибки</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Name is too short - must be between 3 and 16 characters long.</source>
        <translation>Имя слишком короткое: нужно от 3 до 16 символов.</translation>
    </message>
    <message>
        <source>Failed to check name availability.</source>
        <translation>Не удалось проверить, свободно ли имя.</translation>
    </message>
    <message>
        <source>Minecraft profile with name %1 already exists.</source>
        <translation>Профиль Minecraft с именем %1 уже существует.</translation>
    </message>
    <message>
        <source>The name %1 is not allowed.</source>
        <translation>Имя %1 не разрешено.</translation>
    </message>
    <message>
        <source>Unhandled profile name status: %1</source>
        <translation>Неизвестное состояние имени профиля: %1</translation>
    </message>
    <message>
        <source>The server did not create the profile. Try again later.</source>
        <translation>Сервер не создал профиль. Повторите попытку позже.</translation>
    </message>
    <message>
        <source>The server did not create the profile: %1</source>
        <translation>Сервер не создал профиль: %1</translation>
    </message>
</context>
<context>
    <name>ProfileUtils</name>
    <message>
        <source>Unable to open the version file %1: %2.</source>
        <translation>Не удалось открыть файл версии %1: %2.</translation>
    </message>
    <message>
        <source>Unable to process the version file %1: %2 at line %3 column %4.</source>
        <translation>Не удалось обработать файл версии %1: %2 в строке %3, столбце %4.</translation>
    </message>
    <message>
        <source>Invalid order file version, expected %1</source>
        <translation>Неверная версия файла порядка, ожидалась %1</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Please wait...</source>
        <translation>Подождите...</translation>
    </message>
    <message>
        <source>Global Task Status...</source>
        <translation>Состояние задачи...</translation>
    </message>
    <message>
        <source>Global Status Details...</source>
        <translation>Подробности...</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
</context>
<context>
    <name>ProjectItemDelegate</name>
    <message>
        <source>%1 [installed]</source>
        <translation>%1 [установлен]</translation>
    </message>
</context>
<context>
    <name>ProxyPage</name>
    <message>
        <source>This only applies to the launcher. Minecraft does not accept proxy settings.</source>
        <translation>Действует только на лаунчер. Minecraft настройки прокси не принимает.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Use s&amp;ystem settings</source>
        <translation>&amp;Системные настройки</translation>
    </message>
    <message>
        <source>Uses your system&apos;s default proxy settings.</source>
        <translation>Использовать системные настройки прокси.</translation>
    </message>
    <message>
        <source>&amp;None</source>
        <translation>&amp;Нет</translation>
    </message>
    <message>
        <source>&amp;SOCKS5</source>
        <translation>&amp;SOCKS5</translation>
    </message>
    <message>
        <source>&amp;HTTP</source>
        <translation>&amp;HTTP</translation>
    </message>
    <message>
        <source>&amp;Address and Port</source>
        <translation>&amp;Адрес и порт</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Аутентификация</translation>
    </message>
    <message>
        <source>&amp;Username:</source>
        <translation>&amp;Имя пользователя:</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Пароль:</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Прокси</translation>
    </message>
    <message>
        <source>the proxy password</source>
        <translation>пароль прокси</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Cannot rename instance</source>
        <translation>Не удалось переименовать сборку</translation>
    </message>
    <message>
        <source>New instance root (%1) already exists. &lt;br /&gt;Only the metadata will be renamed.</source>
        <translation>Новая корневая папка сборки (%1) уже существует. &lt;br /&gt;Будут переименованы только метаданные.</translation>
    </message>
    <message>
        <source>Cannot rename instance folder</source>
        <translation>Не удалось переименовать папку сборки</translation>
    </message>
    <message>
        <source>The instance folder cannot be renamed while the instance is running.

Only the instance name will be changed. The folder will keep its current name.</source>
        <translation>Папку сборки нельзя переименовать, пока сборка запущена.

Изменится только название сборки, папка сохранит прежнее имя.</translation>
    </message>
    <message>
        <source>Rename instance folder</source>
        <translation>Переименование папки сборки</translation>
    </message>
    <message>
        <source>Would you also like to rename the instance folder?

Old name: %1
New name: %2</source>
        <translation>Переименовать также папку сборки?

Старое имя: %1
Новое имя: %2</translation>
    </message>
    <message>
        <source>&amp;Remember my choice</source>
        <translation>&amp;Запомнить выбор</translation>
    </message>
    <message>
        <source>Renaming</source>
        <translation>Переименование</translation>
    </message>
    <message>
        <source>An error occurred when performing the following renaming operation: &lt;br/&gt; - Old instance root: %1&lt;br/&gt; - New instance root: %2&lt;br/&gt;Only the metadata is renamed.</source>
        <translation>При переименовании произошла ошибка: &lt;br/&gt; — старая корневая папка: %1&lt;br/&gt; — новая корневая папка: %2&lt;br/&gt;Переименованы только метаданные.</translation>
    </message>
    <message>
        <source>There are linked instances</source>
        <translation>Есть связанные сборки</translation>
    </message>
    <message numerus="yes">
        <source>The following instance(s) might reference files in this instance:

%1

%2 it could break the other instance(s), 

Do you wish to proceed?</source>
        <translation>
            <numerusform>Следующая сборка может ссылаться на файлы этой сборки:

%1

%2 может её повредить, 

Продолжить?</numerusform>
            <numerusform>Следующие сборки могут ссылаться на файлы этой сборки:

%1

%2 может их повредить, 

Продолжить?</numerusform>
            <numerusform>Следующие сборки могут ссылаться на файлы этой сборки:

%1

%2 может их повредить, 

Продолжить?</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not fix permissions for %1</source>
        <translation>Не удалось исправить права доступа к %1</translation>
    </message>
    <message>
        <source>Similar modpack was found!</source>
        <translation>Найден похожий модпак!</translation>
    </message>
    <message>
        <source>One or more of your instances are from this same modpack%1. Do you want to create a separate instance, or update the existing one?

NOTE: Make sure you made a backup of your important instance data before updating, as worlds can be corrupted and some configuration may be lost (due to pack overrides).</source>
        <translation>Одна или несколько ваших сборок сделаны из этого же модпака%1. Создать отдельную сборку или обновить существующую?

ВНИМАНИЕ: перед обновлением сделайте резервную копию важных данных сборки: миры могут повредиться, а часть настроек — пропасть (их перезапишет модпак).</translation>
    </message>
    <message>
        <source>Update existing instance</source>
        <translation>Обновить существующую</translation>
    </message>
    <message>
        <source>Create new instance</source>
        <translation>Создать новую</translation>
    </message>
    <message>
        <source>Change instance name</source>
        <translation>Смена названия сборки</translation>
    </message>
    <message>
        <source>The instance&apos;s name seems to include the old version. Would you like to update it?

Old name: %1
New name: %2</source>
        <translation>Похоже, в названии сборки есть старая версия. Обновить его?

Старое название: %1
Новое название: %2</translation>
    </message>
    <message>
        <source>Delete Existing Save Files</source>
        <translation>Удаление прежних сохранений</translation>
    </message>
    <message>
        <source>An earlier version of this mod pack installed save files.
Would you like to remove those existing saves as part of this update?</source>
        <translation>Прежняя версия этого модпака установила файлы сохранений.
Удалить эти сохранения при обновлении?</translation>
    </message>
    <message>
        <source>Assets for %1</source>
        <translation>Ресурсы для %1</translation>
    </message>
    <message>
        <source>Patch is not loaded yet.</source>
        <translation>Патч ещё не загружен.</translation>
    </message>
    <message>
        <source>Download of meta file %1</source>
        <translation>Загрузка файла метаданных %1</translation>
    </message>
    <message>
        <source>Unknown format version!</source>
        <translation>Неизвестная версия формата!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Empty path</source>
        <translation>Пустой путь</translation>
    </message>
    <message>
        <source>Path does not exist</source>
        <translation>Путь не существует</translation>
    </message>
    <message>
        <source>Invalid JProfiler install</source>
        <translation>Неверная установка JProfiler</translation>
    </message>
    <message>
        <source>Invalid path to VisualVM</source>
        <translation>Неверный путь к VisualVM</translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation>Путь пуст</translation>
    </message>
    <message>
        <source>Path does not seem to be a MCEdit path</source>
        <translation>Путь не похож на путь к MCEdit</translation>
    </message>
    <message>
        <source>Minecraft Server</source>
        <translation>Сервер Minecraft</translation>
    </message>
    <message>
        <source>Sort by Featured</source>
        <translation>Рекомендуемые</translation>
    </message>
    <message>
        <source>Sort by Popularity</source>
        <translation>По популярности</translation>
    </message>
    <message>
        <source>Sort by Last Updated</source>
        <translation>По дате обновления</translation>
    </message>
    <message>
        <source>Sort by Name</source>
        <translation>По названию</translation>
    </message>
    <message>
        <source>Sort by Author</source>
        <translation>По автору</translation>
    </message>
    <message>
        <source>Sort by Downloads</source>
        <translation>По загрузкам</translation>
    </message>
    <message>
        <source>Sort by Category</source>
        <translation>По категории</translation>
    </message>
    <message>
        <source>Sort by Game Version</source>
        <translation>По версии игры</translation>
    </message>
    <message>
        <source>mod</source>
        <translation>мод</translation>
    </message>
    <message>
        <source>resource pack</source>
        <translation>набор ресурсов</translation>
    </message>
    <message>
        <source>shader pack</source>
        <translation>набор шейдеров</translation>
    </message>
    <message>
        <source>data pack</source>
        <translation>набор данных</translation>
    </message>
    <message>
        <source>world save</source>
        <translation>сохранённый мир</translation>
    </message>
    <message>
        <source>texture pack</source>
        <translation>набор текстур</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестно</translation>
    </message>
    <message>
        <source> for %1</source>
        <translation> для %1</translation>
    </message>
    <message>
        <source>error handling file</source>
        <translation>ошибка работы с файлом</translation>
    </message>
    <message>
        <source>invalid compression level</source>
        <translation>неверный уровень сжатия</translation>
    </message>
    <message>
        <source>invalid or incomplete deflate data</source>
        <translation>неверные или неполные данные deflate</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>не хватает памяти</translation>
    </message>
    <message>
        <source>zlib version mismatch!</source>
        <translation>несовпадение версии zlib!</translation>
    </message>
    <message>
        <source>%1d %2h %3min</source>
        <translation>%1d %2h %3min</translation>
    </message>
    <message>
        <source>%1h %2min</source>
        <translation>%1h %2min</translation>
    </message>
    <message>
        <source>%1min %2s</source>
        <translation>%1min %2s</translation>
    </message>
    <message>
        <source>days</source>
        <translation>дн.</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>мс</translation>
    </message>
    <message>
        <source>Network error: %1</source>
        <translation>Ошибка сети: %1</translation>
    </message>
    <message>
        <source>Error: %1 returned unexpected status code %2 %3</source>
        <translation>Ошибка: %1 вернул неожиданный код состояния %2 %3</translation>
    </message>
    <message>
        <source>Error: %1 returned a malformed response body</source>
        <translation>Ошибка: %1 вернул испорченный ответ</translation>
    </message>
    <message>
        <source>Failed to parse response from hastebin server: expected JSON but got an invalid response. Error: %1</source>
        <translation>Не удалось разобрать ответ сервера hastebin: ожидался JSON, а пришёл неверный ответ. Ошибка: %1</translation>
    </message>
    <message>
        <source>Failed to parse response from pasteGG server: expected JSON but got an invalid response. Error: %1</source>
        <translation>Не удалось разобрать ответ сервера pasteGG: ожидался JSON, а пришёл неверный ответ. Ошибка: %1</translation>
    </message>
    <message>
        <source>Error: %1 returned an error code: %2
Error message: %3</source>
        <translation>Ошибка: %1 вернул код ошибки %2
Сообщение: %3</translation>
    </message>
    <message>
        <source>Failed to parse response from mclogs server: expected JSON but got an invalid response. Error: %1</source>
        <translation>Не удалось разобрать ответ сервера mclogs: ожидался JSON, а пришёл неверный ответ. Ошибка: %1</translation>
    </message>
    <message>
        <source>Error: %1 returned an error: %2</source>
        <translation>Ошибка: %1 вернул ошибку: %2</translation>
    </message>
    <message>
        <source>%1 Developers</source>
        <translation>Разработчики %1</translation>
    </message>
    <message>
        <source>Ostrevo Developers</source>
        <translation>Разработчики Ostrevo</translation>
    </message>
    <message>
        <source>With special thanks to</source>
        <translation>Особая благодарность</translation>
    </message>
    <message>
        <source>Ungrouped</source>
        <translation>Без группы</translation>
    </message>
    <message>
        <source>Bright</source>
        <translation>Светлая</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Тёмная</translation>
    </message>
    <message>
        <source>Windows Vista</source>
        <translation>Windows Vista</translation>
    </message>
    <message>
        <source>Windows 9x</source>
        <translation>Windows 9x</translation>
    </message>
    <message>
        <source>Windows 11</source>
        <translation>Windows 11</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Системная</translation>
    </message>
    <message>
        <source>Widget style trying to look like your win32 theme</source>
        <translation>Стиль, похожий на вашу тему win32</translation>
    </message>
    <message>
        <source>Windows 9x inspired widget style</source>
        <translation>Стиль в духе Windows 9x</translation>
    </message>
    <message>
        <source>WinUI 3 inspired Qt widget style</source>
        <translation>Стиль Qt в духе WinUI 3</translation>
    </message>
    <message>
        <source>The default Qt widget style</source>
        <translation>Стандартный стиль Qt</translation>
    </message>
    <message>
        <source>Your current system theme</source>
        <translation>Текущая тема системы</translation>
    </message>
    <message>
        <source>Background Cat (from Ostrevo)</source>
        <translation>Фоновый котик (от Ostrevo)</translation>
    </message>
    <message>
        <source>Brisol ID 11 (drawn by Venmar)</source>
        <translation>Brisol ID 11 (рисунок Venmar)</translation>
    </message>
    <message>
        <source>Brisol ID 11 (flat edition, drawn by Venmar)</source>
        <translation>Brisol ID 11 (плоский вариант, рисунок Venmar)</translation>
    </message>
    <message>
        <source>Quillet (drawn by Orlathe)</source>
        <translation>Quillet (рисунок Orlathe)</translation>
    </message>
    <message>
        <source>The component&apos;s uid is not valid.</source>
        <translation>Недопустимый uid компонента.</translation>
    </message>
    <message>
        <source>No compatible version of %1 found for %2 %3</source>
        <translation>Не найдена совместимая версия %1 для %2 %3</translation>
    </message>
    <message>
        <source>%1 is missing requirement %2 %3</source>
        <translation>%1 не хватает требуемого %2 %3</translation>
    </message>
    <message>
        <source>%1, a dependency of this component, has reported issues</source>
        <translation>У зависимости этого компонента, %1, есть проблемы</translation>
    </message>
    <message>
        <source>%1, a dependency of this component, is not the required version %2</source>
        <translation>Зависимость этого компонента, %1, не требуемой версии %2</translation>
    </message>
    <message>
        <source>%1, a dependency of this component, is not the suggested version %2</source>
        <translation>Зависимость этого компонента, %1, не рекомендуемой версии %2</translation>
    </message>
    <message>
        <source>%1 and %2 are known to not work together. It is recommended to remove one of them.</source>
        <translation>%1 и %2 не работают вместе. Рекомендуется убрать один из них.</translation>
    </message>
</context>
<context>
    <name>Resource</name>
    <message>
        <source>item</source>
        <translation>элемент</translation>
    </message>
    <message>
        <source>items</source>
        <translation>элементы</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Not marked as compatible with the instance&apos;s game version.</source>
        <translation>Не отмечен как совместимый с версией игры этой сборки.</translation>
    </message>
</context>
<context>
    <name>ResourceColumnLayout</name>
    <message>
        <source>Override Columns Visibility</source>
        <translation>Свои столбцы</translation>
    </message>
    <message>
        <source>Show / Hide Columns</source>
        <translation>Показать или скрыть столбцы</translation>
    </message>
</context>
<context>
    <name>ResourceDownload::DataPackDownloadDialog</name>
    <message>
        <source>data packs</source>
        <translation>наборы данных</translation>
    </message>
</context>
<context>
    <name>ResourceDownload::DataPackResourcePage</name>
    <message>
        <source>data packs</source>
        <translation>наборы данных</translation>
    </message>
    <message>
        <source>data pack</source>
        <translation>набор данных</translation>
    </message>
</context>
<context>
    <name>ResourceDownload::ModDownloadDialog</name>
    <message>
        <source>mods</source>
        <translation>моды</translation>
    </message>
</context>
<context>
    <name>ResourceDownload::ModPage</name>
    <message>
        <source>mods</source>
        <translation>моды</translation>
    </message>
    <message>
        <source>mod</source>
        <translation>мод</translation>
    </message>
</context>
<context>
    <name>ResourceDownload::ResourceDownloadDialog</name>
    <message>
        <source>Review and confirm</source>
        <translation>Проверить и подтвердить</translation>
    </message>
    <message>
        <source>Ctrl+Return</source>
        <translation>Ctrl+Return</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>Скачать %1</translation>
    </message>
    <message>
        <source>Opens a new popup to review your selected %1 and confirm your selection. Shortcut: Ctrl+Return</source>
        <translation>Открывает окно, где можно проверить выбранные %1 и подтвердить выбор. Сочетание клавиш: Ctrl+Return</translation>
    </message>
    <message>
        <source>Confirmation Needed</source>
        <translation>Нужно подтверждение</translation>
    </message>
    <message>
        <source>You have %1 selected resources.
Are you sure you want to close this dialog?</source>
        <translation>Выбрано ресурсов: %1.
Вы уверены, что хотите закрыть окно?</translation>
    </message>
    <message>
        <source>Confirm %1 to download</source>
        <translation>Подтвердите загрузку: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Предупреждения</translation>
    </message>
    <message>
        <source>Checking for dependencies...</source>
        <translation>Проверка зависимостей...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Change %1 version</source>
        <translation>Сменить версию: %1</translation>
    </message>
    <message>
        <source>resources</source>
        <translation>ресурсы</translation>
    </message>
</context>
<context>
    <name>ResourceDownload::ResourceModel</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>A network error occurred. Could not load project versions: %1</source>
        <translation>Ошибка сети. Не удалось загрузить версии проекта: %1</translation>
    </message>
    <message>
        <source>A network error occurred. Could not load project info: %1</source>
        <translation>Ошибка сети. Не удалось загрузить сведения о проекте: %1</translation>
    </message>
    <message>
        <source>The request was aborted for an unknown reason</source>
        <translation>Запрос прерван по неизвестной причине</translation>
    </message>
    <message>
        <source>API version too old!
Please update %1!</source>
        <translation>Версия API слишком старая!
Обновите %1!</translation>
    </message>
    <message>
        <source>A network error occurred. Could not load mods.</source>
        <translation>Ошибка сети. Не удалось загрузить моды.</translation>
    </message>
</context>
<context>
    <name>ResourceDownload::ResourcePackDownloadDialog</name>
    <message>
        <source>resource packs</source>
        <translation>наборы ресурсов</translation>
    </message>
</context>
<context>
    <name>ResourceDownload::ResourcePackResourcePage</name>
    <message>
        <source>resource packs</source>
        <translation>наборы ресурсов</translation>
    </message>
    <message>
        <source>resource pack</source>
        <translation>набор ресурсов</translation>
    </message>
</context>
<context>
    <name>ResourceDownload::ResourcePage</name>
    <message>
        <source>Search for %1...</source>
        <translation>Поиск: %1...</translation>
    </message>
    <message>
        <source>Select %1 for download</source>
        <translation>Выбрать %1 для загрузки</translation>
    </message>
    <message>
        <source> by </source>
        <translation> — автор: </translation>
    </message>
    <message>
        <source>&lt;b&gt;This project has been archived. It will not receive any further updates unless the author decides to unarchive the project.&lt;/b&gt;</source>
        <translation>&lt;b&gt;Этот проект в архиве. Обновлений больше не будет, если автор не вернёт проект из архива.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Donate information: </source>
        <translation>Поддержать автора: </translation>
    </message>
    <message>
        <source>External links:</source>
        <translation>Внешние ссылки:</translation>
    </message>
    <message>
        <source>No version available for the selected pack</source>
        <translation>Для выбранного модпака нет доступной версии</translation>
    </message>
    <message>
        <source>Deselect %1 for download</source>
        <translation>Убрать %1 из загрузки</translation>
    </message>
    <message>
        <source> [installed]</source>
        <comment>Mod version select</comment>
        <translation> [установлен]</translation>
    </message>
    <message>
        <source>No valid version found.</source>
        <translation>Подходящая версия не найдена.</translation>
    </message>
    <message>
        <source>Cannot select invalid version :(</source>
        <translation>Нельзя выбрать неверную версию :(</translation>
    </message>
    <message>
        <source>Loading versions...</source>
        <translation>Загрузка версий...</translation>
    </message>
    <message>
        <source>No versions available</source>
        <translation>Нет доступных версий</translation>
    </message>
    <message>
        <source>No versions for &apos;%1&apos; are available.
The author likely blocked third-party launchers.</source>
        <translation>Для «%1» нет доступных версий.
Скорее всего, автор закрыл доступ сторонним лаунчерам.</translation>
    </message>
    <message>
        <source>Reinstall</source>
        <translation>Переустановить</translation>
    </message>
    <message>
        <source>Ctrl+Return</source>
        <translation>Ctrl+Return</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The resource was not found</source>
        <translation>Ресурс не найден</translation>
    </message>
    <message>
        <source>resources</source>
        <translation>ресурсы</translation>
    </message>
    <message>
        <source>resource</source>
        <translation>ресурс</translation>
    </message>
    <message>
        <source>Issues: &lt;a href=%1&gt;%1&lt;/a&gt;</source>
        <translation>Проблемы: &lt;a href=%1&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Wiki: &lt;a href=%1&gt;%1&lt;/a&gt;</source>
        <translation>Вики: &lt;a href=%1&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Source code: &lt;a href=%1&gt;%1&lt;/a&gt;</source>
        <translation>Исходный код: &lt;a href=%1&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Discord: &lt;a href=%1&gt;%1&lt;/a&gt;</source>
        <translation>Discord: &lt;a href=%1&gt;%1&lt;/a&gt;</translation>
    </message>
</context>
<context>
    <name>ResourceDownload::ShaderPackDownloadDialog</name>
    <message>
        <source>shader packs</source>
        <translation>наборы шейдеров</translation>
    </message>
</context>
<context>
    <name>ResourceDownload::ShaderPackResourcePage</name>
    <message>
        <source>shader packs</source>
        <translation>наборы шейдеров</translation>
    </message>
    <message>
        <source>shader pack</source>
        <translation>набор шейдеров</translation>
    </message>
</context>
<context>
    <name>ResourceDownload::TexturePackDownloadDialog</name>
    <message>
        <source>texture packs</source>
        <translation>наборы текстур</translation>
    </message>
</context>
<context>
    <name>ResourceDownload::TexturePackResourcePage</name>
    <message>
        <source>texture packs</source>
        <translation>наборы текстур</translation>
    </message>
    <message>
        <source>texture pack</source>
        <translation>набор текстур</translation>
    </message>
</context>
<context>
    <name>ResourceDownloadTask</name>
    <message>
        <source>Resource download</source>
        <translation>Загрузка ресурса</translation>
    </message>
    <message>
        <source>Downloading resource:
%1</source>
        <translation>Загрузка ресурса:
%1</translation>
    </message>
    <message>
        <source>The file name &quot;%1&quot; does not stay inside the folder.</source>
        <translation>Имя файла «%1» выходит за пределы папки.</translation>
    </message>
    <message>
        <source>Failed to rename shader config from &apos;%1&apos; to &apos;%2&apos;</source>
        <translation>Не удалось переименовать настройки шейдера «%1» в «%2»</translation>
    </message>
</context>
<context>
    <name>ResourceFolderModel</name>
    <message>
        <source>Enable</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation>Изменён</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Площадка</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Is the resource enabled?</source>
        <translation>Включён ли ресурс?</translation>
    </message>
    <message>
        <source>The name of the resource.</source>
        <translation>Название ресурса.</translation>
    </message>
    <message>
        <source>The date and time this resource was last changed (or added).</source>
        <translation>Дата и время последнего изменения (или добавления) ресурса.</translation>
    </message>
    <message>
        <source>The source provider of the resource.</source>
        <translation>Площадка, с которой взят ресурс.</translation>
    </message>
    <message>
        <source>The size of the resource.</source>
        <translation>Размер ресурса.</translation>
    </message>
    <message>
        <source>
Warning: This resource is symbolically linked from elsewhere. Editing it will also change the original.
Canonical Path: %1</source>
        <translation>
Внимание: это символьная ссылка на ресурс в другом месте. Правка изменит и оригинал.
Настоящий путь: %1</translation>
    </message>
    <message>
        <source>
Warning: This resource is hard linked elsewhere. Editing it will also change the original.</source>
        <translation>
Внимание: у этого ресурса есть жёсткая ссылка в другом месте. Правка изменит и оригинал.</translation>
    </message>
    <message>
        <source>Confirm toggle</source>
        <translation>Подтверждение переключения</translation>
    </message>
    <message>
        <source>If you enable/disable this resource while the game is running it may crash your game.
Are you sure you want to do this?</source>
        <translation>Если включить или выключить этот ресурс во время игры, игра может упасть.
Вы уверены?</translation>
    </message>
</context>
<context>
    <name>ResourcePackFolderModel</name>
    <message>
        <source>Enable</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Картинка</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Pack Format</source>
        <translation>Формат набора</translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation>Изменён</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Площадка</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Is the resource pack enabled?</source>
        <translation>Включён ли набор ресурсов?</translation>
    </message>
    <message>
        <source>The name of the resource pack.</source>
        <translation>Название набора ресурсов.</translation>
    </message>
    <message>
        <source>The resource pack format ID, as well as the Minecraft versions it was designed for.</source>
        <translation>Номер формата набора ресурсов и версии Minecraft, для которых он сделан.</translation>
    </message>
    <message>
        <source>The date and time this resource pack was last changed (or added).</source>
        <translation>Дата и время последнего изменения (или добавления) набора ресурсов.</translation>
    </message>
    <message>
        <source>The source provider of the resource pack.</source>
        <translation>Площадка, с которой взят набор ресурсов.</translation>
    </message>
    <message>
        <source>The size of the resource pack.</source>
        <translation>Размер набора ресурсов.</translation>
    </message>
</context>
<context>
    <name>ResourcePackPage</name>
    <message>
        <source>Resource Packs</source>
        <translation>Наборы ресурсов</translation>
    </message>
    <message>
        <source>Download Packs</source>
        <translation>Скачать наборы</translation>
    </message>
    <message>
        <source>Download resource packs from online mod platforms</source>
        <translation>Скачать наборы ресурсов с сетевых площадок модов</translation>
    </message>
    <message>
        <source>Try to check or update all selected resource packs (all resource packs if none are selected)</source>
        <translation>Проверить или обновить все выбранные наборы ресурсов (все, если ничего не выбрано)</translation>
    </message>
    <message>
        <source>Resource pack updates are unavailable when metadata is disabled!</source>
        <translation>Наборы ресурсов нельзя обновлять, когда метаданные отключены!</translation>
    </message>
    <message>
        <source>Updating resource packs while the game is running may cause pack duplication and game crashes.
The old files may not be deleted as they are in use.
Are you sure you want to do this?</source>
        <translation>Обновление наборов ресурсов во время игры может привести к их дублированию и вылетам игры.
Старые файлы могут не удалиться, потому что используются.
Вы уверены, что хотите продолжить?</translation>
    </message>
    <message>
        <source>The resource pack updater was aborted!</source>
        <translation>Обновление наборов ресурсов прервано!</translation>
    </message>
    <message>
        <source>All selected resource packs are up-to-date! :)</source>
        <translation>Все выбранные наборы ресурсов обновлены! :)</translation>
    </message>
    <message>
        <source>All resource packs are up-to-date! :)</source>
        <translation>Все наборы ресурсов обновлены! :)</translation>
    </message>
    <message>
        <source>You are about to remove the metadata for %1 resource packs.
Are you sure?</source>
        <translation>Вы собираетесь удалить метаданные наборов ресурсов: %1.
Вы уверены?</translation>
    </message>
    <message>
        <source>Download Resource Pack</source>
        <translation>Скачать набор ресурсов</translation>
    </message>
    <message>
        <source>Download Resource Packs</source>
        <translation>Скачать наборы ресурсов</translation>
    </message>
</context>
<context>
    <name>ResourcePage</name>
    <message>
        <source>Filter options</source>
        <translation>Параметры фильтра</translation>
    </message>
    <message>
        <source>Version selected:</source>
        <translation>Выбрана версия:</translation>
    </message>
</context>
<context>
    <name>ResourceUpdateDialog</name>
    <message>
        <source>Confirm resources to update</source>
        <translation>Подтвердите ресурсы для обновления</translation>
    </message>
    <message>
        <source>You&apos;re about to update the following resources:</source>
        <translation>Вы собираетесь обновить следующие ресурсы:</translation>
    </message>
    <message>
        <source>Only resources with a check will be updated!</source>
        <translation>Обновятся только отмеченные ресурсы!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Предупреждения</translation>
    </message>
    <message>
        <source>Mod name: %1&lt;br&gt;File name: %2&lt;br&gt;Reason: %3&lt;br&gt;&lt;br&gt;</source>
        <translation>Мод: %1&lt;br&gt;Файл: %2&lt;br&gt;Причина: %3&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>Metadata generation failed</source>
        <translation>Не удалось создать метаданные</translation>
    </message>
    <message>
        <source>Could not generate metadata for the following resources:&lt;br&gt;Do you wish to proceed without those resources?</source>
        <translation>Не удалось создать метаданные для следующих ресурсов:&lt;br&gt;Продолжить без них?</translation>
    </message>
    <message>
        <source>The instance names no game version, so there is nothing to check updates against.</source>
        <translation>Сборка не называет версию игры, поэтому обновления не с чем сверить.</translation>
    </message>
    <message>
        <source>Checking for updates</source>
        <translation>Проверка обновлений</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Проверка обновлений...</translation>
    </message>
    <message>
        <source>Mod name: %1</source>
        <translation>Мод: %1</translation>
    </message>
    <message>
        <source>Reason: %1</source>
        <translation>Причина: %1</translation>
    </message>
    <message>
        <source>Possible solution: Getting the latest version manually:&lt;br&gt;%1&lt;br&gt;</source>
        <translation>Возможное решение: скачать последнюю версию вручную:&lt;br&gt;%1&lt;br&gt;</translation>
    </message>
    <message>
        <source>Failed to check for updates</source>
        <translation>Не удалось проверить обновления</translation>
    </message>
    <message>
        <source>Could not check or get the following resources for updates:&lt;br&gt;Do you wish to proceed without those resources?</source>
        <translation>Не удалось проверить или получить обновления для следующих ресурсов:&lt;br&gt;Продолжить без них?</translation>
    </message>
    <message>
        <source>Checking for dependencies...</source>
        <translation>Проверка зависимостей...</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>не установлена</translation>
    </message>
    <message>
        <source>Looking for metadata</source>
        <translation>Поиск метаданных</translation>
    </message>
    <message>
        <source>The resource &apos;%1&apos; does not have a metadata yet. We need to generate it in order to track relevant information on how to update this mod. To do this, please select a mod provider which we can use to check for updates for this mod.</source>
        <translation>У ресурса «%1» ещё нет метаданных. Их нужно создать, чтобы знать, как обновлять этот мод. Для этого выберите площадку, на которой проверять обновления этого мода.</translation>
    </message>
    <message>
        <source>Generating metadata...</source>
        <translation>Создание метаданных...</translation>
    </message>
    <message>
        <source>Couldn&apos;t find a valid version on the selected mod provider(s)</source>
        <translation>На выбранных площадках не найдено подходящей версии</translation>
    </message>
    <message>
        <source>Mod was disabled as it may be already installed.</source>
        <translation>Мод отключён: возможно, он уже установлен.</translation>
    </message>
    <message>
        <source>Provider: %1</source>
        <translation>Площадка: %1</translation>
    </message>
    <message>
        <source>Old version: %1</source>
        <translation>Старая версия: %1</translation>
    </message>
    <message>
        <source>New version: %1</source>
        <translation>Новая версия: %1</translation>
    </message>
    <message>
        <source>New Version Type: %1</source>
        <translation>Тип новой версии: %1</translation>
    </message>
    <message>
        <source>Required by: %1</source>
        <translation>Нужен для: %1</translation>
    </message>
    <message>
        <source>Required by:</source>
        <translation>Нужен для:</translation>
    </message>
    <message>
        <source>Changelog of the latest version</source>
        <translation>Изменения последней версии</translation>
    </message>
</context>
<context>
    <name>ReviewMessageBox</name>
    <message>
        <source>Toggle Dependencies</source>
        <translation>Показать зависимости</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Mod was disabled as it may be already installed.</source>
        <translation>Мод отключён: возможно, он уже установлен.</translation>
    </message>
    <message>
        <source>Filename: %1</source>
        <translation>Имя файла: %1</translation>
    </message>
    <message>
        <source>Provider: %1</source>
        <translation>Площадка: %1</translation>
    </message>
    <message>
        <source>Required by: %1</source>
        <translation>Нужен для: %1</translation>
    </message>
    <message>
        <source>Required by:</source>
        <translation>Нужен для:</translation>
    </message>
    <message>
        <source>Version Type: %1</source>
        <translation>Тип версии: %1</translation>
    </message>
    <message>
        <source>Confirm %1 selection</source>
        <translation>Подтвердите выбор: %1</translation>
    </message>
    <message>
        <source>You&apos;re about to download the following %1:</source>
        <translation>Вы собираетесь скачать следующие %1:</translation>
    </message>
    <message>
        <source>Only %1 with a check will be downloaded!</source>
        <translation>Будут скачаны только отмеченные %1!</translation>
    </message>
</context>
<context>
    <name>ScreenshotsPage</name>
    <message>
        <source>Screenshots</source>
        <translation>Снимки экрана</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>Копировать изображение</translation>
    </message>
    <message>
        <source>Copy File(s)</source>
        <translation>Копировать файлы</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>View Folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Context menu</source>
        <translation>Контекстное меню</translation>
    </message>
    <message>
        <source>You are about to delete the selected screenshot.
This may be permanent and it will be gone from the folder.

Are you sure?</source>
        <translation>Вы собираетесь удалить выбранный снимок экрана.
Возможно, безвозвратно: он пропадёт из папки.

Вы уверены?</translation>
    </message>
    <message>
        <source>You are about to delete %1 screenshots.
This may be permanent and they will be gone from the folder.

Are you sure?</source>
        <translation>Вы собираетесь удалить снимки экрана: %1.
Возможно, безвозвратно: они пропадут из папки.

Вы уверены?</translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation>Подтверждение удаления</translation>
    </message>
</context>
<context>
    <name>ScrollMessageBox</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>SequentialTask</name>
    <message>
        <source>Executing task %1 out of %2</source>
        <translation>Выполняется задача %1 из %2</translation>
    </message>
</context>
<context>
    <name>ServerPingTask</name>
    <message>
        <source>The server did not answer within %1 seconds.</source>
        <translation>Сервер не ответил за %1 с.</translation>
    </message>
</context>
<context>
    <name>ServersModel</name>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Нет ответа</translation>
    </message>
</context>
<context>
    <name>ServersPage</name>
    <message>
        <source>Servers</source>
        <translation>Серверы</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Название</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Reso&amp;urces</source>
        <translation>&amp;Ресурсы</translation>
    </message>
    <message>
        <source>Ask to download</source>
        <translation>Спрашивать о загрузке</translation>
    </message>
    <message>
        <source>Always download</source>
        <translation>Всегда скачивать</translation>
    </message>
    <message>
        <source>Never download</source>
        <translation>Никогда не скачивать</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Выше</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Ниже</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Context menu</source>
        <translation>Контекстное меню</translation>
    </message>
    <message>
        <source>Confirm Removal</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>You are about to remove &quot;%1&quot;.
This is permanent and the server will be gone from your list forever (A LONG TIME).

Are you sure?</source>
        <translation>Вы собираетесь удалить «%1».
Это навсегда: сервер пропадёт из списка (НАВСЕГДА).

Вы уверены?</translation>
    </message>
</context>
<context>
    <name>SetupWizard</name>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Далее &gt;</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Назад</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Готово</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Обновить</translation>
    </message>
    <message>
        <source>%1 Quick Setup</source>
        <translation>Быстрая настройка %1</translation>
    </message>
</context>
<context>
    <name>ShaderPackIndexMigrateTask</name>
    <message>
        <source>Failed to migrate shaderpack metadata from .index</source>
        <translation>Не удалось перенести метаданные наборов шейдеров из .index</translation>
    </message>
    <message>
        <source>Failed to remove old .index dir</source>
        <translation>Не удалось удалить старую папку .index</translation>
    </message>
</context>
<context>
    <name>ShaderPackPage</name>
    <message>
        <source>Shader Packs</source>
        <translation>Наборы шейдеров</translation>
    </message>
    <message>
        <source>Download Packs</source>
        <translation>Скачать наборы</translation>
    </message>
    <message>
        <source>Download shader packs from online mod platforms</source>
        <translation>Скачать наборы шейдеров с сетевых площадок модов</translation>
    </message>
    <message>
        <source>Try to check or update all selected shader packs (all shader packs if none are selected)</source>
        <translation>Проверить или обновить все выбранные наборы шейдеров (все, если ничего не выбрано)</translation>
    </message>
    <message>
        <source>Change a shader pack&apos;s version.</source>
        <translation>Сменить версию набора шейдеров.</translation>
    </message>
    <message>
        <source>Shader pack updates are unavailable when metadata is disabled!</source>
        <translation>Наборы шейдеров нельзя обновлять, когда метаданные отключены!</translation>
    </message>
    <message>
        <source>Updating shader packs while the game is running may pack duplication and game crashes.
The old files may not be deleted as they are in use.
Are you sure you want to do this?</source>
        <translation>Обновление наборов шейдеров во время игры может привести к их дублированию и вылетам игры.
Старые файлы могут не удалиться, потому что используются.
Вы уверены, что хотите продолжить?</translation>
    </message>
    <message>
        <source>The shader pack updater was aborted!</source>
        <translation>Обновление наборов шейдеров прервано!</translation>
    </message>
    <message>
        <source>All selected shader packs are up-to-date! :)</source>
        <translation>Все выбранные наборы шейдеров обновлены! :)</translation>
    </message>
    <message>
        <source>All shader packs are up-to-date! :)</source>
        <translation>Все наборы шейдеров обновлены! :)</translation>
    </message>
    <message>
        <source>You are about to remove the metadata for %1 shader packs.
Are you sure?</source>
        <translation>Вы собираетесь удалить метаданные наборов шейдеров: %1.
Вы уверены?</translation>
    </message>
    <message>
        <source>Download Shader Packs</source>
        <translation>Скачать наборы шейдеров</translation>
    </message>
</context>
<context>
    <name>ShortcutUtils</name>
    <message>
        <source>Create Shortcut</source>
        <translation>Создать ярлык</translation>
    </message>
    <message>
        <source>The launcher is in the folder it was extracted from, therefore it cannot create shortcuts.</source>
        <translation>Лаунчер запущен из папки, куда был распакован, поэтому не может создавать ярлыки.</translation>
    </message>
    <message>
        <source>Failed to create icon for application: %1</source>
        <translation>Не удалось создать значок приложения: %1</translation>
    </message>
    <message>
        <source>Failed to create icon for application.</source>
        <translation>Не удалось создать значок приложения.</translation>
    </message>
    <message>
        <source>Failed to create %1 shortcut!</source>
        <translation>Не удалось создать ярлык (%1)!</translation>
    </message>
    <message>
        <source>Couldn&apos;t find desktop?!</source>
        <translation>Не удалось найти рабочий стол!</translation>
    </message>
    <message>
        <source>Created a shortcut to this %1 on your desktop!</source>
        <translation>Ярлык (%1) создан на рабочем столе!</translation>
    </message>
    <message>
        <source>Couldn&apos;t find applications folder?!</source>
        <translation>Не удалось найти папку приложений!</translation>
    </message>
    <message>
        <source>Failed to create instances folder in applications folder!</source>
        <translation>Не удалось создать папку сборок в папке приложений!</translation>
    </message>
    <message>
        <source>Created a shortcut to this %1 in your applications folder!</source>
        <translation>Ярлык (%1) создан в папке приложений!</translation>
    </message>
    <message>
        <source>Desktop Entries</source>
        <translation>Ярлыки рабочего стола</translation>
    </message>
    <message>
        <source>Created a shortcut to this %1!</source>
        <translation>Ярлык (%1) создан!</translation>
    </message>
</context>
<context>
    <name>SkinChange</name>
    <message>
        <source>Change skin</source>
        <translation>Смена скина</translation>
    </message>
    <message>
        <source>Reset skin</source>
        <translation>Сброс скина</translation>
    </message>
</context>
<context>
    <name>SkinDelete</name>
    <message>
        <source>Deleting skin</source>
        <translation>Удаление скина</translation>
    </message>
</context>
<context>
    <name>SkinList</name>
    <message>
        <source>Path is empty.</source>
        <translation>Путь пуст.</translation>
    </message>
    <message>
        <source>File doesn&apos;t exist.</source>
        <translation>Файла нет.</translation>
    </message>
    <message>
        <source>Not a file.</source>
        <translation>Это не файл.</translation>
    </message>
    <message>
        <source>File is not readable.</source>
        <translation>Файл не читается.</translation>
    </message>
    <message>
        <source>Skin images must be 64x64 or 64x32 pixel PNG files.</source>
        <translation>Скины должны быть PNG-файлами размером 64x64 или 64x32 пикселя.</translation>
    </message>
    <message>
        <source>Unable to copy file</source>
        <translation>Не удалось скопировать файл</translation>
    </message>
</context>
<context>
    <name>SkinManageDialog</name>
    <message>
        <source>Skin Upload</source>
        <translation>Отправка скина</translation>
    </message>
    <message>
        <source>&amp;Delete Skin</source>
        <translation>&amp;Удалить скин</translation>
    </message>
    <message>
        <source>Deletes selected skin</source>
        <translation>Удалить выбранный скин</translation>
    </message>
    <message>
        <source>&amp;Rename Skin</source>
        <translation>&amp;Переименовать скин</translation>
    </message>
    <message>
        <source>Rename selected skin</source>
        <translation>Переименовать выбранный скин</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Классическая</translation>
    </message>
    <message>
        <source>Slim</source>
        <translation>Тонкая</translation>
    </message>
    <message>
        <source>Cape</source>
        <translation>Плащ</translation>
    </message>
    <message>
        <source>Preview Elytra</source>
        <translation>Показать элитры</translation>
    </message>
    <message>
        <source>Cape &amp;worn:</source>
        <translation>&amp;Надетый плащ:</translation>
    </message>
    <message>
        <source>&amp;URL or player name:</source>
        <translation>&amp;Адрес или имя игрока:</translation>
    </message>
    <message>
        <source>Link or name</source>
        <translation>Ссылка или имя</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Reset Skin</source>
        <translation>Сбросить скин</translation>
    </message>
    <message>
        <source>Import URL</source>
        <translation>Импорт по адресу</translation>
    </message>
    <message>
        <source>Import user</source>
        <translation>Импорт игрока</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>Импорт файла</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Select Skin Texture</source>
        <translation>Выберите текстуру скина</translation>
    </message>
    <message>
        <source>Selected file is not a valid skin</source>
        <translation>Выбранный файл не является скином</translation>
    </message>
    <message>
        <source>Skin file does not exist!</source>
        <translation>Файла скина нет!</translation>
    </message>
    <message>
        <source>The skin was changed, but the account could not be refreshed.</source>
        <translation>Скин изменён, но учётную запись не удалось обновить.</translation>
    </message>
    <message>
        <source>Failed to upload skin!</source>
        <translation>Не удалось отправить скин!</translation>
    </message>
    <message>
        <source>Skin Delete</source>
        <translation>Удаление скина</translation>
    </message>
    <message>
        <source>Failed to delete current skin!</source>
        <translation>Не удалось удалить текущий скин!</translation>
    </message>
    <message>
        <source>Context menu</source>
        <translation>Контекстное меню</translation>
    </message>
    <message>
        <source>Delete error</source>
        <translation>Ошибка удаления</translation>
    </message>
    <message>
        <source>Can not delete skin that is in use.</source>
        <translation>Нельзя удалить скин, который сейчас используется.</translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>You are about to delete &quot;%1&quot;.
Are you sure?</source>
        <translation>Вы собираетесь удалить «%1».
Вы уверены?</translation>
    </message>
    <message>
        <source>No Cape</source>
        <translation>Без плаща</translation>
    </message>
    <message>
        <source>Download capes</source>
        <translation>Загрузка плащей</translation>
    </message>
    <message>
        <source>Invalid url</source>
        <translation>Неверный адрес</translation>
    </message>
    <message>
        <source>Download skin</source>
        <translation>Загрузка скина</translation>
    </message>
    <message>
        <source>URL is not a valid skin</source>
        <translation>По адресу нет скина</translation>
    </message>
    <message>
        <source>Skin images must be 64x64 or 64x32 pixel PNG files.</source>
        <translation>Скины должны быть PNG-файлами размером 64x64 или 64x32 пикселя.</translation>
    </message>
    <message>
        <source>Unable to download the skin: &apos;%1&apos;.</source>
        <translation>Не удалось скачать скин: «%1».</translation>
    </message>
    <message>
        <source>the skin is invalid</source>
        <translation>скин неверный</translation>
    </message>
    <message>
        <source>Username not found</source>
        <translation>Игрок не найден</translation>
    </message>
    <message>
        <source>Unable to find the skin for &apos;%1&apos;
 because: %2.</source>
        <translation>Не удалось найти скин «%1»,
причина: %2.</translation>
    </message>
</context>
<context>
    <name>SkinUpload</name>
    <message>
        <source>Uploading skin</source>
        <translation>Отправка скина</translation>
    </message>
</context>
<context>
    <name>StringUtils</name>
    <message>
        <source>KB</source>
        <translation>КБ</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>МБ</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>ГБ</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>ТБ</translation>
    </message>
    <message>
        <source>KiB</source>
        <translation>КиБ</translation>
    </message>
    <message>
        <source>MiB</source>
        <translation>МиБ</translation>
    </message>
    <message>
        <source>GiB</source>
        <translation>ГиБ</translation>
    </message>
    <message>
        <source>TiB</source>
        <translation>ТиБ</translation>
    </message>
</context>
<context>
    <name>SubTaskProgressBar</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Sub Task Status...</source>
        <translation>Состояние шага...</translation>
    </message>
    <message>
        <source>Status Details</source>
        <translation>Подробности</translation>
    </message>
</context>
<context>
    <name>Task</name>
    <message>
        <source>Aborted</source>
        <translation>Прервано</translation>
    </message>
    <message>
        <source>Copying Blocked Mods...</source>
        <translation>Копирование заблокированных модов...</translation>
    </message>
    <message>
        <source>Copying Blocked Mods (%1 out of %2 are done)</source>
        <translation>Копирование заблокированных модов (готово %1 из %2)</translation>
    </message>
    <message>
        <source>Could not fix permissions for %1</source>
        <translation>Не удалось исправить права доступа к %1</translation>
    </message>
</context>
<context>
    <name>TaskStepWrapper</name>
    <message>
        <source>Instance update failed because: %1

</source>
        <translation>Не удалось обновить сборку, причина: %1

</translation>
    </message>
</context>
<context>
    <name>Technic::ListModel</name>
    <message>
        <source>Aborted</source>
        <translation>Прервано</translation>
    </message>
</context>
<context>
    <name>Technic::SingleZipPackInstallTask</name>
    <message>
        <source>Downloading modpack:
%1</source>
        <translation>Загрузка модпака:
%1</translation>
    </message>
    <message>
        <source>The download cache is not available.</source>
        <translation>Кеш загрузок недоступен.</translation>
    </message>
    <message>
        <source>The modpack&apos;s address is not a secure one: %1</source>
        <translation>Адрес модпака не защищён: %1</translation>
    </message>
    <message>
        <source>Modpack download</source>
        <translation>Загрузка модпака</translation>
    </message>
    <message>
        <source>Extracting modpack</source>
        <translation>Распаковка модпака</translation>
    </message>
    <message>
        <source>Failed to extract modpack</source>
        <translation>Не удалось распаковать модпак</translation>
    </message>
    <message>
        <source>Instance import has been aborted.</source>
        <translation>Импорт сборки прерван.</translation>
    </message>
</context>
<context>
    <name>Technic::SolderPackInstallTask</name>
    <message>
        <source>Resolving modpack files</source>
        <translation>Поиск файлов модпака</translation>
    </message>
    <message>
        <source>The Solder server&apos;s address is not a secure one: %1</source>
        <translation>Адрес сервера Solder не защищён: %1</translation>
    </message>
    <message>
        <source>Could not make a temporary folder for the modpack&apos;s files.</source>
        <translation>Не удалось создать временную папку для файлов модпака.</translation>
    </message>
    <message>
        <source>Downloading modpack</source>
        <translation>Загрузка модпака</translation>
    </message>
    <message>
        <source>The Solder server&apos;s reply is not valid JSON: %1</source>
        <translation>Ответ сервера Solder не является правильным JSON: %1</translation>
    </message>
    <message>
        <source>Could not understand pack manifest:
</source>
        <translation>Не удалось разобрать манифест модпака:
</translation>
    </message>
    <message>
        <source>The archive %1 of the modpack has no secure address: %2</source>
        <translation>У архива %1 модпака нет защищённого адреса: %2</translation>
    </message>
    <message>
        <source>The archive %1 of the modpack has an invalid checksum: %2</source>
        <translation>У архива %1 модпака неверная контрольная сумма: %2</translation>
    </message>
    <message>
        <source>The archive %1 of the modpack has no checksum; it was not verified.</source>
        <translation>У архива %1 модпака нет контрольной суммы; он не проверен.</translation>
    </message>
    <message>
        <source>Extracting modpack</source>
        <translation>Распаковка модпака</translation>
    </message>
    <message>
        <source>Failed to extract modpack</source>
        <translation>Не удалось распаковать модпак</translation>
    </message>
    <message>
        <source>Instance import has been aborted.</source>
        <translation>Импорт сборки прерван.</translation>
    </message>
</context>
<context>
    <name>Technic::TechnicPackProcessor</name>
    <message>
        <source>Unable to open &quot;bin/modpack.jar&quot; file!</source>
        <translation>Не удалось открыть файл «bin/modpack.jar»!</translation>
    </message>
    <message>
        <source>Unable to open &quot;fmlversion.properties&quot;!</source>
        <translation>Не удалось открыть «fmlversion.properties»!</translation>
    </message>
    <message>
        <source>Unable to open &quot;version.json&quot;!</source>
        <translation>Не удалось открыть «version.json»!</translation>
    </message>
    <message>
        <source>Could not find &quot;version.json&quot; inside &quot;bin/modpack.jar&quot;, but Minecraft version is unknown</source>
        <translation>В «bin/modpack.jar» не найден «version.json», а версия Minecraft неизвестна</translation>
    </message>
    <message>
        <source>Unable to install &quot;bin/modpack.jar&quot; as a jar mod.</source>
        <translation>Не удалось установить «bin/modpack.jar» как jar-мод.</translation>
    </message>
    <message>
        <source>Unable to open &quot;forgeversion.properties&quot;</source>
        <translation>Не удалось открыть «forgeversion.properties»</translation>
    </message>
    <message>
        <source>Invalid &quot;forgeversion.properties&quot;!</source>
        <translation>Неверный «forgeversion.properties»!</translation>
    </message>
    <message>
        <source>Unable to open &quot;version.json&quot;: %1</source>
        <translation>Не удалось открыть «version.json»: %1</translation>
    </message>
    <message>
        <source>Could not understand &quot;version.json&quot;:
</source>
        <translation>Не удалось разобрать «version.json»:
</translation>
    </message>
</context>
<context>
    <name>TechnicPage</name>
    <message>
        <source>Search and filter...</source>
        <translation>Поиск и фильтр...</translation>
    </message>
    <message>
        <source>Version selected:</source>
        <translation>Выбрана версия:</translation>
    </message>
    <message>
        <source>Packs</source>
        <translation>Модпаки</translation>
    </message>
    <message>
        <source>Pack description</source>
        <translation>Описание модпака</translation>
    </message>
    <message>
        <source> by </source>
        <translation> — автор: </translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
</context>
<context>
    <name>TexturePackFolderModel</name>
    <message>
        <source>Enable</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Картинка</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation>Изменён</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Площадка</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Is the texture pack enabled?</source>
        <translation>Включён ли набор текстур?</translation>
    </message>
    <message>
        <source>The name of the texture pack.</source>
        <translation>Название набора текстур.</translation>
    </message>
    <message>
        <source>The date and time this texture pack was last changed (or added).</source>
        <translation>Дата и время последнего изменения (или добавления) набора текстур.</translation>
    </message>
    <message>
        <source>The source provider of the texture pack.</source>
        <translation>Площадка, с которой взят набор текстур.</translation>
    </message>
    <message>
        <source>The size of the texture pack.</source>
        <translation>Размер набора текстур.</translation>
    </message>
</context>
<context>
    <name>TexturePackPage</name>
    <message>
        <source>Texture packs</source>
        <translation>Наборы текстур</translation>
    </message>
    <message>
        <source>Download Packs</source>
        <translation>Скачать наборы</translation>
    </message>
    <message>
        <source>Download texture packs from online mod platforms</source>
        <translation>Скачать наборы текстур с сетевых площадок модов</translation>
    </message>
    <message>
        <source>Try to check or update all selected texture packs (all texture packs if none are selected)</source>
        <translation>Проверить или обновить все выбранные наборы текстур (все, если ничего не выбрано)</translation>
    </message>
    <message>
        <source>Change a texture pack&apos;s version.</source>
        <translation>Сменить версию набора текстур.</translation>
    </message>
    <message>
        <source>View the homepages of all selected texture packs.</source>
        <translation>Открыть домашние страницы всех выбранных наборов текстур.</translation>
    </message>
    <message>
        <source>Texture pack updates are unavailable when metadata is disabled!</source>
        <translation>Наборы текстур нельзя обновлять, когда метаданные отключены!</translation>
    </message>
    <message>
        <source>Updating texture packs while the game is running may cause pack duplication and game crashes.
The old files may not be deleted as they are in use.
Are you sure you want to do this?</source>
        <translation>Обновление наборов текстур во время игры может привести к их дублированию и вылетам игры.
Старые файлы могут не удалиться, потому что используются.
Вы уверены, что хотите продолжить?</translation>
    </message>
    <message>
        <source>The texture pack updater was aborted!</source>
        <translation>Обновление наборов текстур прервано!</translation>
    </message>
    <message>
        <source>All selected texture packs are up-to-date! :)</source>
        <translation>Все выбранные наборы текстур обновлены! :)</translation>
    </message>
    <message>
        <source>All texture packs are up-to-date! :)</source>
        <translation>Все наборы текстур обновлены! :)</translation>
    </message>
    <message>
        <source>You are about to remove the metadata for %1 texture packs.
Are you sure?</source>
        <translation>Вы собираетесь удалить метаданные наборов текстур: %1.
Вы уверены?</translation>
    </message>
    <message>
        <source>Download Texture Packs</source>
        <translation>Скачать наборы текстур</translation>
    </message>
</context>
<context>
    <name>ThemeWizardPage</name>
    <message>
        <source>Appearance</source>
        <translation>Оформление</translation>
    </message>
    <message>
        <source>Select theme and icons to use</source>
        <translation>Выберите тему и значки</translation>
    </message>
</context>
<context>
    <name>TranslationsModel</name>
    <message>
        <source>%1:
%2 translated
%3 fuzzy
%4 total</source>
        <translation>%1:
переведено: %2
неточных: %3
всего: %4</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Completeness</source>
        <translation>Готовность</translation>
    </message>
    <message>
        <source>The native language name.</source>
        <translation>Название языка на нём самом.</translation>
    </message>
    <message>
        <source>Completeness is the percentage of fully translated strings, not counting automatically guessed ones.</source>
        <translation>Готовность — доля полностью переведённых строк без учёта угаданных автоматически.</translation>
    </message>
</context>
<context>
    <name>UntrustedModsDialog</name>
    <message>
        <source>Easy There!</source>
        <translation>Осторожно!</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;The modpack you are installing includes mods which are not hosted on Modrinth or CurseForge:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Устанавливаемый модпак содержит моды, которых нет на Modrinth или CurseForge:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;b&gt;Malicious mods are often distributed through links sent on platforms such as Discord.&lt;/b&gt;&lt;/p&gt;&lt;p&gt;We strongly recommend only importing modpacks from trusted sources.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;b&gt;Вредоносные моды часто распространяют ссылками, например в Discord.&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Настоятельно рекомендуем импортировать модпаки только из надёжных источников.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>I trust this modpack and wish to proceed regardless</source>
        <translation>Я доверяю этому модпаку и всё равно хочу продолжить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>%1 (inside the pack&apos;s archive)</source>
        <translation>%1 (внутри архива модпака)</translation>
    </message>
    <message>
        <source>%1 (from %2)</source>
        <translation>%1 (с %2)</translation>
    </message>
</context>
<context>
    <name>VanillaCreationTask</name>
    <message>
        <source>Creating instance from version %1</source>
        <translation>Создание сборки из версии %1</translation>
    </message>
</context>
<context>
    <name>VarnoAuth</name>
    <message>
        <source>Не удалось открыть вход через Torvella Varno. Попробуйте ещё раз.</source>
        <translation>Не удалось открыть вход через Torvella Varno. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Не удалось открыть браузер. Проверьте браузер по умолчанию.</source>
        <translation>Не удалось открыть браузер. Проверьте браузер по умолчанию.</translation>
    </message>
    <message>
        <source>Запрос на вход больше не действует. Откройте страницу входа снова.</source>
        <translation>Запрос на вход больше не действует. Откройте страницу входа снова.</translation>
    </message>
    <message>
        <source>Не удалось подтвердить вход. Попробуйте ещё раз.</source>
        <translation>Не удалось подтвердить вход. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Время ожидания истекло. Откройте страницу входа ещё раз.</source>
        <translation>Время ожидания истекло. Откройте страницу входа ещё раз.</translation>
    </message>
    <message>
        <source>Сеанс Torvella ID закончился. Войдите снова.</source>
        <translation>Сеанс Torvella ID закончился. Войдите снова.</translation>
    </message>
    <message>
        <source>Не удалось получить игровой профиль. Проверьте соединение и повторите попытку.</source>
        <translation>Не удалось получить игровой профиль. Проверьте соединение и повторите попытку.</translation>
    </message>
    <message>
        <source>Не удалось удалить сохранённый вход Torvella ID с этого компьютера. Проверьте доступ к хранилищу паролей.</source>
        <translation>Не удалось удалить сохранённый вход Torvella ID с этого компьютера. Проверьте доступ к хранилищу паролей.</translation>
    </message>
</context>
<context>
    <name>VarnoFlow</name>
    <message>
        <source>Отмена</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>Игровой ник · %1</source>
        <translation>Игровой ник · %1</translation>
    </message>
    <message>
        <source>Вход не выполнен</source>
        <translation>Вход не выполнен</translation>
    </message>
    <message>
        <source>Вход выполнен</source>
        <translation>Вход выполнен</translation>
    </message>
    <message>
        <source>Войти через Torvella ID</source>
        <translation>Войти через Torvella ID</translation>
    </message>
    <message>
        <source>Войдите с почтой и паролем Torvella ID, чтобы начать играть.</source>
        <translation>Войдите с почтой и паролем Torvella ID, чтобы начать играть.</translation>
    </message>
    <message>
        <source>Открыть страницу входа снова</source>
        <translation>Открыть страницу входа снова</translation>
    </message>
    <message>
        <source>Подтвердите вход на сайте. Код для сверки — %1.</source>
        <translation>Подтвердите вход на сайте. Код для сверки — %1.</translation>
    </message>
    <message>
        <source>Открываем страницу входа</source>
        <translation>Открываем страницу входа</translation>
    </message>
    <message>
        <source>Готовим запрос на сайте Torvella Varno…</source>
        <translation>Готовим запрос на сайте Torvella Varno…</translation>
    </message>
    <message>
        <source>Проверяем игровой профиль</source>
        <translation>Проверяем игровой профиль</translation>
    </message>
    <message>
        <source>Получаем ваш ник с сайта Torvella Varno…</source>
        <translation>Получаем ваш ник с сайта Torvella Varno…</translation>
    </message>
    <message>
        <source>Выбрать ник на сайте</source>
        <translation>Выбрать ник на сайте</translation>
    </message>
    <message>
        <source>Выберите игровой ник на сайте. Затем вернитесь и нажмите «Проверить игровой ник».</source>
        <translation>Выберите игровой ник на сайте. Затем вернитесь и нажмите «Проверить игровой ник».</translation>
    </message>
    <message>
        <source>Повторить проверку</source>
        <translation>Повторить проверку</translation>
    </message>
    <message>
        <source>Не удалось проверить игровой профиль.</source>
        <translation>Не удалось проверить игровой профиль.</translation>
    </message>
    <message>
        <source>Обновить сборку</source>
        <translation>Обновить сборку</translation>
    </message>
    <message>
        <source>Доступна версия сборки %1.</source>
        <translation>Доступна версия сборки %1.</translation>
    </message>
    <message>
        <source>Играть</source>
        <translation>Играть</translation>
    </message>
    <message>
        <source>Ваш игровой ник · %1</source>
        <translation>Ваш игровой ник · %1</translation>
    </message>
    <message>
        <source>При первом запуске лаунчер скачает сборку и Java 8.</source>
        <translation>При первом запуске лаунчер скачает сборку и Java 8.</translation>
    </message>
    <message>
        <source>Проверяем обновления</source>
        <translation>Проверяем обновления</translation>
    </message>
    <message>
        <source>Проверяем версии лаунчера и сборки…</source>
        <translation>Проверяем версии лаунчера и сборки…</translation>
    </message>
    <message>
        <source>Обновляем сборку</source>
        <translation>Обновляем сборку</translation>
    </message>
    <message>
        <source>Загружаем изменения для Torvella Varno…</source>
        <translation>Загружаем изменения для Torvella Varno…</translation>
    </message>
    <message>
        <source>Скачиваем сборку</source>
        <translation>Скачиваем сборку</translation>
    </message>
    <message>
        <source>Устанавливаем сборку Torvella Varno…</source>
        <translation>Устанавливаем сборку Torvella Varno…</translation>
    </message>
    <message>
        <source>Готовим игру</source>
        <translation>Готовим игру</translation>
    </message>
    <message>
        <source>Проверяем Java и загружаем файлы Minecraft…</source>
        <translation>Проверяем Java и загружаем файлы Minecraft…</translation>
    </message>
    <message>
        <source>Игра запущена</source>
        <translation>Игра запущена</translation>
    </message>
    <message>
        <source>Подключаем Minecraft к Torvella Varno.</source>
        <translation>Подключаем Minecraft к Torvella Varno.</translation>
    </message>
    <message>
        <source>Minecraft 1.7.10  ·  Java 8</source>
        <translation>Minecraft 1.7.10  ·  Java 8</translation>
    </message>
    <message>
        <source>Minecraft 1.7.10  ·  Сборка %1</source>
        <translation>Minecraft 1.7.10  ·  Сборка %1</translation>
    </message>
    <message>
        <source>Minecraft 1.7.10  ·  Сборка установлена</source>
        <translation>Minecraft 1.7.10  ·  Сборка установлена</translation>
    </message>
    <message>
        <source>Обновить лаунчер</source>
        <translation>Обновить лаунчер</translation>
    </message>
    <message>
        <source>Проверить обновление лаунчера</source>
        <translation>Проверить обновление лаунчера</translation>
    </message>
    <message>
        <source>Проверяем версию лаунчера…</source>
        <translation>Проверяем версию лаунчера…</translation>
    </message>
    <message>
        <source>Не удалось проверить обновления. Повторите попытку.</source>
        <translation>Не удалось проверить обновления. Повторите попытку.</translation>
    </message>
    <message>
        <source>Не удалось проверить версию лаунчера. Попробуйте ещё раз.</source>
        <translation>Не удалось проверить версию лаунчера. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Доступна версия лаунчера %1.</source>
        <translation>Доступна версия лаунчера %1.</translation>
    </message>
    <message>
        <source>Для вашей версии macOS обновлений нет.</source>
        <translation>Для вашей версии macOS обновлений нет.</translation>
    </message>
    <message>
        <source>У вас актуальная версия лаунчера.</source>
        <translation>У вас актуальная версия лаунчера.</translation>
    </message>
    <message>
        <source>Обновите лаунчер до версии %1, чтобы начать игру.</source>
        <translation>Обновите лаунчер до версии %1, чтобы начать игру.</translation>
    </message>
    <message>
        <source>Доступно обновление</source>
        <translation>Доступно обновление</translation>
    </message>
    <message>
        <source>Вышла новая версия Torvella Varno. Обновите лаунчер, чтобы начать игру.</source>
        <translation>Вышла новая версия Torvella Varno. Обновите лаунчер, чтобы начать игру.</translation>
    </message>
    <message>
        <source>Позже</source>
        <translation>Позже</translation>
    </message>
    <message>
        <source>Закройте Minecraft, чтобы обновить сборку.</source>
        <translation>Закройте Minecraft, чтобы обновить сборку.</translation>
    </message>
    <message>
        <source>Не удалось начать обновление. Проверьте, не открыт ли лаунчер в другом окне.</source>
        <translation>Не удалось начать обновление. Проверьте, не открыт ли лаунчер в другом окне.</translation>
    </message>
    <message>
        <source>Не удалось подготовить папку обновления. Проверьте доступ к папке игры.</source>
        <translation>Не удалось подготовить папку обновления. Проверьте доступ к папке игры.</translation>
    </message>
    <message>
        <source>Применяем обновление сборки…</source>
        <translation>Применяем обновление сборки…</translation>
    </message>
    <message>
        <source>Не удалось применить обновление сборки. Повторите попытку.</source>
        <translation>Не удалось применить обновление сборки. Повторите попытку.</translation>
    </message>
    <message>
        <source>Не удалось скачать обновление сборки. Повторите попытку.</source>
        <translation>Не удалось скачать обновление сборки. Повторите попытку.</translation>
    </message>
    <message>
        <source>Не удалось установить сборку. Попробуйте ещё раз. Подробности в журнале.</source>
        <translation>Не удалось установить сборку. Попробуйте ещё раз. Подробности в журнале.</translation>
    </message>
    <message>
        <source>Подготавливаем ресурсы</source>
        <translation>Подготавливаем ресурсы</translation>
    </message>
    <message>
        <source>Устанавливаем текстуры и шрифт.</source>
        <translation>Устанавливаем текстуры и шрифт.</translation>
    </message>
    <message>
        <source>Скачиваем текстуры</source>
        <translation>Скачиваем текстуры</translation>
    </message>
    <message>
        <source>Загружаем Classic Faithful 32×32.</source>
        <translation>Загружаем Classic Faithful 32×32.</translation>
    </message>
    <message>
        <source>Наборы ресурсов</source>
        <translation>Наборы ресурсов</translation>
    </message>
    <message>
        <source>Не удалось подготовить текстуры и шрифт.</source>
        <translation>Не удалось подготовить текстуры и шрифт.</translation>
    </message>
    <message>
        <source>Подробности в журнале.</source>
        <translation>Подробности в журнале.</translation>
    </message>
    <message>
        <source>Играть с текущими текстурами</source>
        <translation>Играть с текущими текстурами</translation>
    </message>
    <message>
        <source>Клиент сейчас занят. Попробуйте чуть позже.</source>
        <translation>Клиент сейчас занят. Попробуйте чуть позже.</translation>
    </message>
    <message>
        <source>Не удалось обновить оформление Minecraft. Проверьте доступ к папке игры.</source>
        <translation>Не удалось обновить оформление Minecraft. Проверьте доступ к папке игры.</translation>
    </message>
    <message>
        <source>Подтверждаем доступ к серверу Torvella Varno…</source>
        <translation>Подтверждаем доступ к серверу Torvella Varno…</translation>
    </message>
    <message>
        <source>Не удалось подтвердить доступ к серверу. Попробуйте ещё раз.</source>
        <translation>Не удалось подтвердить доступ к серверу. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Сеанс Torvella ID закончился. Войдите снова.</source>
        <translation>Сеанс Torvella ID закончился. Войдите снова.</translation>
    </message>
    <message>
        <source>Не удалось запустить клиент. Подробности в журнале.</source>
        <translation>Не удалось запустить клиент. Подробности в журнале.</translation>
    </message>
    <message>
        <source>Файл настроек сборки был повреждён. Сборка восстановлена в той же папке: миры, настройки и скриншоты на месте.</source>
        <translation>Файл настроек сборки был повреждён. Сборка восстановлена в той же папке: миры, настройки и скриншоты на месте.</translation>
    </message>
    <message>
        <source>Устанавливаем шрифт.</source>
        <translation>Устанавливаем шрифт.</translation>
    </message>
    <message>
        <source>Не удалось подготовить шрифт.</source>
        <translation>Не удалось подготовить шрифт.</translation>
    </message>
    <message>
        <source>Играть без шрифта</source>
        <translation>Играть без шрифта</translation>
    </message>
    <message>
        <source>Ошибка запуска Minecraft: %1</source>
        <translation>Ошибка запуска Minecraft: %1</translation>
    </message>
    <message>
        <source>Текстуры не удалось сохранить. Проверьте, есть ли место на диске и доступ к папке лаунчера.</source>
        <translation>Текстуры не удалось сохранить. Проверьте, есть ли место на диске и доступ к папке лаунчера.</translation>
    </message>
    <message>
        <source>Сервер с текстурами не отвечает. Проверьте подключение к интернету и повторите попытку.</source>
        <translation>Сервер с текстурами не отвечает. Проверьте подключение к интернету и повторите попытку.</translation>
    </message>
    <message>
        <source>Сервер не прислал текстуры. Попробуйте позже.</source>
        <translation>Сервер не прислал текстуры. Попробуйте позже.</translation>
    </message>
</context>
<context>
    <name>VarnoServerStatus</name>
    <message>
        <source>○  Статус неизвестен</source>
        <translation>○  Статус неизвестен</translation>
    </message>
    <message>
        <source>●  Онлайн  ·  %1 / %2 игроков</source>
        <translation>●  Онлайн  ·  %1 / %2 игроков</translation>
    </message>
    <message>
        <source>○  Сервер недоступен</source>
        <translation>○  Сервер недоступен</translation>
    </message>
</context>
<context>
    <name>VarnoWindow</name>
    <message>
        <source>Torvella Varno — Тест</source>
        <translation>Torvella Varno — Тест</translation>
    </message>
    <message>
        <source>С нуля до</source>
        <translation>С нуля до</translation>
    </message>
    <message>
        <source>своей фабрики</source>
        <translation>своей фабрики</translation>
    </message>
    <message>
        <source>Строй базу, автоматизируй производство</source>
        <translation>Строй базу, автоматизируй производство</translation>
    </message>
    <message>
        <source>и исследуй новые миры с друзьями.</source>
        <translation>и исследуй новые миры с друзьями.</translation>
    </message>
    <message>
        <source>Игровой сервер</source>
        <translation>Игровой сервер</translation>
    </message>
    <message>
        <source>Проверяем сервер…</source>
        <translation>Проверяем сервер…</translation>
    </message>
    <message>
        <source>Ход подготовки игры</source>
        <translation>Ход подготовки игры</translation>
    </message>
    <message>
        <source>Проверить обновление лаунчера</source>
        <translation>Проверить обновление лаунчера</translation>
    </message>
    <message>
        <source>Проверить игровой ник</source>
        <translation>Проверить игровой ник</translation>
    </message>
    <message>
        <source>Сайт сервера ↗</source>
        <translation>Сайт сервера ↗</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Журнал</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>Настройки игры</source>
        <translation>Настройки игры</translation>
    </message>
    <message>
        <source>Память Minecraft</source>
        <translation>Память Minecraft</translation>
    </message>
    <message>
        <source> МБ</source>
        <translation> МБ</translation>
    </message>
    <message>
        <source>Рекомендуется %1 МБ. Изменения применятся при следующем запуске.</source>
        <translation>Рекомендуется %1 МБ. Изменения применятся при следующем запуске.</translation>
    </message>
    <message>
        <source>Запускать в полноэкранном режиме</source>
        <translation>Запускать в полноэкранном режиме</translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>VerifyJavaInstall</name>
    <message>
        <source>Max memory allocation exceeds the supported value.
The selected installation of Java is 32-bit and doesn&apos;t support more than 2048MiB of RAM.
The instance may not start due to this.</source>
        <translation>Максимум памяти больше поддерживаемого.
Выбранная Java 32-битная и не поддерживает больше 2048 МиБ памяти.
Из-за этого сборка может не запуститься.</translation>
    </message>
    <message>
        <source>Java major version is incompatible. Things might break.
</source>
        <translation>Основная версия Java несовместима. Возможны сбои.
</translation>
    </message>
    <message>
        <source>This instance is not compatible with Java version %1.
Please switch to one of the following Java versions for this instance:</source>
        <translation>Эта сборка несовместима с Java версии %1.
Переключите её на одну из этих версий Java:</translation>
    </message>
    <message>
        <source>Java version %1</source>
        <translation>Java версии %1</translation>
    </message>
    <message>
        <source>Go to instance Java settings to change your Java version or disable the Java compatibility check if you know what you&apos;re doing.</source>
        <translation>Чтобы сменить версию Java, откройте настройки Java сборки; или отключите проверку совместимости Java, если знаете, что делаете.</translation>
    </message>
</context>
<context>
    <name>VersionListView</name>
    <message>
        <source>No versions are currently available.</source>
        <translation>Сейчас нет доступных версий.</translation>
    </message>
    <message>
        <source>No versions match &quot;%1&quot;.</source>
        <translation>Нет версий, подходящих под «%1».</translation>
    </message>
</context>
<context>
    <name>VersionPage</name>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Change Version</source>
        <translation>Сменить версию</translation>
    </message>
    <message>
        <source>Change version of the selected component.</source>
        <translation>Сменить версию выбранного компонента.</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Выше</translation>
    </message>
    <message>
        <source>Make the selected component apply sooner.</source>
        <translation>Применять выбранный компонент раньше.</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Ниже</translation>
    </message>
    <message>
        <source>Make the selected component apply later.</source>
        <translation>Применять выбранный компонент позже.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Remove selected component from the instance.</source>
        <translation>Убрать выбранный компонент из сборки.</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Настроить</translation>
    </message>
    <message>
        <source>Customize selected component.</source>
        <translation>Настроить выбранный компонент.</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <source>Edit selected component.</source>
        <translation>Править выбранный компонент.</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Вернуть</translation>
    </message>
    <message>
        <source>Revert the selected component to default.</source>
        <translation>Вернуть выбранный компонент к исходному.</translation>
    </message>
    <message>
        <source>Install Loader</source>
        <translation>Установить загрузчик</translation>
    </message>
    <message>
        <source>Install a mod loader.</source>
        <translation>Установить загрузчик модов.</translation>
    </message>
    <message>
        <source>Add to Minecraft.jar</source>
        <translation>Добавить в Minecraft.jar</translation>
    </message>
    <message>
        <source>Add a mod into the Minecraft jar file.</source>
        <translation>Добавить мод в jar-файл Minecraft.</translation>
    </message>
    <message>
        <source>Replace Minecraft.jar</source>
        <translation>Заменить Minecraft.jar</translation>
    </message>
    <message>
        <source>Add Agents</source>
        <translation>Добавить агенты</translation>
    </message>
    <message>
        <source>Add Java agents.</source>
        <translation>Добавить агенты Java.</translation>
    </message>
    <message>
        <source>Add Empty</source>
        <translation>Добавить пустой</translation>
    </message>
    <message>
        <source>Add an empty custom component.</source>
        <translation>Добавить пустой свой компонент.</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Перезагрузить</translation>
    </message>
    <message>
        <source>Reload all components.</source>
        <translation>Перезагрузить все компоненты.</translation>
    </message>
    <message>
        <source>Download all</source>
        <translation>Скачать всё</translation>
    </message>
    <message>
        <source>Download the files needed to launch the instance now.</source>
        <translation>Скачать сейчас файлы, нужные для запуска сборки.</translation>
    </message>
    <message>
        <source>Open .minecraft</source>
        <translation>Открыть .minecraft</translation>
    </message>
    <message>
        <source>Open the instance&apos;s .minecraft folder.</source>
        <translation>Открыть папку .minecraft сборки.</translation>
    </message>
    <message>
        <source>Open libraries</source>
        <translation>Открыть библиотеки</translation>
    </message>
    <message>
        <source>Open the instance&apos;s local libraries folder.</source>
        <translation>Открыть папку локальных библиотек сборки.</translation>
    </message>
    <message>
        <source>Import Components</source>
        <translation>Импорт компонентов</translation>
    </message>
    <message>
        <source>Import existing component JSON files.</source>
        <translation>Импортировать готовые JSON-файлы компонентов.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Couldn&apos;t load the instance profile.</source>
        <translation>Не удалось загрузить профиль сборки.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>%1 possibly has issues.</source>
        <translation>Возможно, с %1 есть проблемы.</translation>
    </message>
    <message>
        <source>%1 has issues!</source>
        <translation>С %1 есть проблемы!</translation>
    </message>
    <message>
        <source>Warning: </source>
        <translation>Предупреждение: </translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Ошибка: </translation>
    </message>
    <message>
        <source>Context menu</source>
        <translation>Контекстное меню</translation>
    </message>
    <message>
        <source>Confirm Removal</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>You are about to remove &quot;%1&quot;.
This is permanent and will completely remove the custom component.

Are you sure?</source>
        <translation>Вы собираетесь удалить «%1».
Это навсегда: свой компонент будет удалён полностью.

Вы уверены?</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove file</source>
        <translation>Не удалось удалить файл</translation>
    </message>
    <message>
        <source>Confirm Reversion</source>
        <translation>Подтверждение возврата</translation>
    </message>
    <message>
        <source>You are about to revert &quot;%1&quot;.
This is permanent and will completely revert your customizations.

Are you sure?</source>
        <translation>Вы собираетесь вернуть «%1» к исходному.
Это навсегда: все ваши изменения будут отменены.

Вы уверены?</translation>
    </message>
    <message>
        <source>Change %1 version</source>
        <translation>Сменить версию: %1</translation>
    </message>
    <message>
        <source>No intermediary mappings versions are currently available.</source>
        <translation>Сейчас нет доступных версий промежуточных сопоставлений (intermediary).</translation>
    </message>
    <message>
        <source>Couldn&apos;t load or download the intermediary mappings version lists!</source>
        <translation>Не удалось загрузить или скачать списки версий промежуточных сопоставлений!</translation>
    </message>
    <message>
        <source>Couldn&apos;t change %1 to version %2: its local file could not be removed.</source>
        <translation>Не удалось сменить %1 на версию %2: не удалось удалить его локальный файл.</translation>
    </message>
    <message>
        <source>Error updating instance</source>
        <translation>Ошибка обновления сборки</translation>
    </message>
    <message>
        <source>Select jar mods</source>
        <translation>Выберите jar-моды</translation>
    </message>
    <message>
        <source>Minecraft.jar mods</source>
        <translation>Моды для Minecraft.jar</translation>
    </message>
    <message>
        <source>Select jar</source>
        <translation>Выберите jar</translation>
    </message>
    <message>
        <source>Minecraft.jar replacement</source>
        <translation>Замена Minecraft.jar</translation>
    </message>
    <message>
        <source>Select components</source>
        <translation>Выберите компоненты</translation>
    </message>
    <message>
        <source>Components</source>
        <translation>Компоненты</translation>
    </message>
    <message>
        <source>Failed to import components</source>
        <translation>Не удалось импортировать компоненты</translation>
    </message>
    <message>
        <source>Some components could not be imported. Check logs for details</source>
        <translation>Некоторые компоненты не удалось импортировать. Подробности — в журналах</translation>
    </message>
    <message>
        <source>Select agents</source>
        <translation>Выберите агенты</translation>
    </message>
    <message>
        <source>Java agents</source>
        <translation>Агенты Java</translation>
    </message>
</context>
<context>
    <name>VersionProxyModel</name>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Architecture</source>
        <translation>Архитектура</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Путь</translation>
    </message>
    <message>
        <source>Java Name</source>
        <translation>Имя Java</translation>
    </message>
    <message>
        <source>Major Version</source>
        <translation>Основная версия</translation>
    </message>
    <message>
        <source>Released</source>
        <translation>Выпущена</translation>
    </message>
    <message>
        <source>Branch</source>
        <translation>Ветка</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>The name of the version.</source>
        <translation>Название версии.</translation>
    </message>
    <message>
        <source>CPU Architecture</source>
        <translation>Архитектура процессора</translation>
    </message>
    <message>
        <source>Filesystem path to this version</source>
        <translation>Путь к этой версии в файловой системе</translation>
    </message>
    <message>
        <source>The alternative name of the Java version</source>
        <translation>Другое имя версии Java</translation>
    </message>
    <message>
        <source>The Java major version</source>
        <translation>Основная версия Java</translation>
    </message>
    <message>
        <source>Release date of this version</source>
        <translation>Дата выпуска этой версии</translation>
    </message>
    <message>
        <source>The version&apos;s branch</source>
        <translation>Ветка версии</translation>
    </message>
    <message>
        <source>The version&apos;s type</source>
        <translation>Тип версии</translation>
    </message>
    <message>
        <source>%1 (installed)</source>
        <translation>%1 (установлена)</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Рекомендуется</translation>
    </message>
    <message>
        <source>Latest</source>
        <translation>Последняя</translation>
    </message>
</context>
<context>
    <name>VersionSelectDialog</name>
    <message>
        <source>Choose Version</source>
        <translation>Выбор версии</translation>
    </message>
    <message>
        <source>Reloads the version list.</source>
        <translation>Обновляет список версий.</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Обновить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VersionSelectWidget</name>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>List update failed:
%1</source>
        <translation>Не удалось обновить список:
%1</translation>
    </message>
</context>
<context>
    <name>ViewLogWindow</name>
    <message>
        <source>Launcher Logs</source>
        <translation>Журналы лаунчера</translation>
    </message>
    <message>
        <source>View Launcher Logs</source>
        <translation>Журналы лаунчера</translation>
    </message>
</context>
<context>
    <name>WideBar</name>
    <message>
        <source>Customize toolbar actions</source>
        <translation>Настроить кнопки панели</translation>
    </message>
</context>
<context>
    <name>WorldList</name>
    <message>
        <source>This world is symbolically linked from elsewhere.</source>
        <translation>Этот мир — символьная ссылка на мир в другом месте.</translation>
    </message>
    <message>
        <source>
This world is hard linked elsewhere.</source>
        <translation>
На этот мир есть жёсткая ссылка в другом месте.</translation>
    </message>
    <message>
        <source>Warning: This world is symbolically linked from elsewhere. Editing it will also change the original.
Canonical Path: %1</source>
        <translation>Внимание: этот мир — символьная ссылка на мир в другом месте. Правка изменит и оригинал.
Настоящий путь: %1</translation>
    </message>
    <message>
        <source>Warning: This world is hard linked elsewhere. Editing it will also change the original.</source>
        <translation>Внимание: на этот мир есть жёсткая ссылка в другом месте. Правка изменит и оригинал.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Game Mode</source>
        <translation>Режим игры</translation>
    </message>
    <message>
        <source>Last Played</source>
        <translation>Последняя игра</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Сведения</translation>
    </message>
    <message>
        <source>The name of the world.</source>
        <translation>Название мира.</translation>
    </message>
    <message>
        <source>Game mode of the world.</source>
        <translation>Режим игры в мире.</translation>
    </message>
    <message>
        <source>Date and time the world was last played.</source>
        <translation>Дата и время последней игры в мире.</translation>
    </message>
    <message>
        <source>Size of the world on disk.</source>
        <translation>Размер мира на диске.</translation>
    </message>
    <message>
        <source>Information and warnings about the world.</source>
        <translation>Сведения и предупреждения о мире.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln bytes</source>
        <comment>file size</comment>
        <translation>
            <numerusform>%Ln байт</numerusform>
            <numerusform>%Ln байта</numerusform>
            <numerusform>%Ln байт</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WorldListPage</name>
    <message>
        <source>Worlds</source>
        <translation>Миры</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>MCEdit</source>
        <translation>MCEdit</translation>
    </message>
    <message>
        <source>Data Packs</source>
        <translation>Наборы данных</translation>
    </message>
    <message>
        <source>Manage data packs inside the world.</source>
        <translation>Управлять наборами данных мира.</translation>
    </message>
    <message>
        <source>Reset Icon</source>
        <translation>Сбросить значок</translation>
    </message>
    <message>
        <source>Remove world icon to make the game re-generate it on next load.</source>
        <translation>Убрать значок мира, чтобы игра создала его заново при следующей загрузке.</translation>
    </message>
    <message>
        <source>Copy Seed</source>
        <translation>Копировать зерно</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>View Folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Context menu</source>
        <translation>Контекстное меню</translation>
    </message>
    <message>
        <source>Changing a world while Minecraft is running is potentially unsafe.
Do you wish to proceed?</source>
        <translation>Менять мир, пока Minecraft запущен, может быть небезопасно.
Продолжить?</translation>
    </message>
    <message>
        <source>Select a Minecraft world zip</source>
        <translation>Выберите zip-архив мира Minecraft</translation>
    </message>
    <message>
        <source>Minecraft World Zip File</source>
        <translation>Zip-архив мира Minecraft</translation>
    </message>
    <message>
        <source>Copy World</source>
        <translation>Копирование мира</translation>
    </message>
    <message>
        <source>World name</source>
        <translation>Название мира</translation>
    </message>
    <message>
        <source>Enter a new name for the copy.</source>
        <translation>Введите название копии.</translation>
    </message>
    <message>
        <source>Rename World</source>
        <translation>Переименование мира</translation>
    </message>
    <message>
        <source>Enter a new world name.</source>
        <translation>Введите новое название мира.</translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>You are about to delete &quot;%1&quot;.
The world may be gone forever (A LONG TIME).

Are you sure?</source>
        <translation>Вы собираетесь удалить «%1».
Мир может пропасть навсегда (НАВСЕГДА).

Вы уверены?</translation>
    </message>
    <message>
        <source>Open World in MCEdit</source>
        <translation>Открыть мир в MCEdit</translation>
    </message>
    <message>
        <source>No MCEdit found or set up!</source>
        <translation>MCEdit не найден или не настроен!</translation>
    </message>
    <message>
        <source>You do not have MCEdit set up or it was moved.
You can set it up in the global settings.</source>
        <translation>MCEdit не настроен или был перемещён.
Настроить его можно в общих настройках.</translation>
    </message>
    <message>
        <source>MCEdit failed to start!</source>
        <translation>MCEdit не запустился!</translation>
    </message>
    <message>
        <source>MCEdit failed to start.
It may be necessary to reinstall it.</source>
        <translation>MCEdit не запустился.
Возможно, его нужно переустановить.</translation>
    </message>
    <message>
        <source>Manage Data Packs</source>
        <translation>Наборы данных</translation>
    </message>
    <message>
        <source>Data packs for %1</source>
        <translation>Наборы данных мира %1</translation>
    </message>
    <message>
        <source>Managing the data packs of a world is not available in this version of the launcher.</source>
        <translation>В этой версии лаунчера нельзя управлять наборами данных мира.</translation>
    </message>
</context>
<context>
    <name>XboxAuthorizationStep</name>
    <message>
        <source>Getting authorization to access %1 services.</source>
        <translation>Получение доступа к службам %1.</translation>
    </message>
    <message>
        <source>Failed to get authorization for %1 services: %2</source>
        <translation>Не удалось получить доступ к службам %1: %2</translation>
    </message>
    <message>
        <source>Unknown STS error for %1 services: %2</source>
        <translation>Неизвестная ошибка STS для служб %1: %2</translation>
    </message>
    <message>
        <source>Could not parse authorization response for access to %1 services.</source>
        <translation>Не удалось разобрать ответ о доступе к службам %1.</translation>
    </message>
    <message>
        <source>Server has changed %1 authorization user hash in the reply. Something is wrong.</source>
        <translation>Сервер изменил в ответе хеш пользователя для доступа к %1. Что-то не так.</translation>
    </message>
    <message>
        <source>Got authorization to access %1</source>
        <translation>Доступ к %1 получен</translation>
    </message>
    <message>
        <source>Cannot parse %1 authorization error response as JSON: %2</source>
        <translation>Не удалось разобрать ответ с ошибкой доступа к %1 как JSON: %2</translation>
    </message>
    <message>
        <source>XErr element is missing from %1 authorization error response.</source>
        <translation>В ответе с ошибкой доступа к %1 нет элемента XErr.</translation>
    </message>
    <message>
        <source>This Microsoft account was banned by Xbox for violating one or more Community Standards for Xbox and is unable to be used.</source>
        <translation>Эта учётная запись Microsoft заблокирована в Xbox за нарушение правил сообщества Xbox, ею нельзя пользоваться.</translation>
    </message>
    <message>
        <source>This Microsoft account is currently restricted and your guardian has not given you permission to play online. Login to %1 and have your guardian change your permissions.</source>
        <translation>Эта учётная запись Microsoft сейчас ограничена: родитель не разрешил вам играть по сети. Войдите на %1 и попросите родителя изменить разрешения.</translation>
    </message>
    <message>
        <source>This Microsoft account does not have an Xbox Live profile. Buy the game on %1 first.</source>
        <translation>У этой учётной записи Microsoft нет профиля Xbox Live. Сначала купите игру на %1.</translation>
    </message>
    <message>
        <source>This Microsoft account has not accepted Xbox&apos;s Terms of Service. Please login and accept them.</source>
        <translation>Эта учётная запись Microsoft не приняла условия использования Xbox. Войдите и примите их.</translation>
    </message>
    <message>
        <source>Xbox Live is not available in your country. You&apos;ve been blocked.</source>
        <translation>Xbox Live недоступен в вашей стране. Доступ заблокирован.</translation>
    </message>
    <message>
        <source>This Microsoft account requires proof of age to play. Please login to %1 to provide proof of age.</source>
        <translation>Для игры с этой учётной записью Microsoft нужно подтвердить возраст. Войдите на %1 и подтвердите его.</translation>
    </message>
    <message>
        <source>This Microsoft account has reached its limit for playtime. This Microsoft account has been blocked from logging in.</source>
        <translation>Учётная запись Microsoft исчерпала лимит игрового времени. Вход с неё заблокирован.</translation>
    </message>
    <message>
        <source>This Microsoft account is underaged and is not linked to a family.

Please set up your account according to %1.</source>
        <translation>Владелец этой учётной записи Microsoft несовершеннолетний, а она не привязана к семье.

Настройте учётную запись по инструкции: %1.</translation>
    </message>
    <message>
        <source>XSTS authentication ended with unrecognized error(s):

%1</source>
        <translation>Вход XSTS завершился неизвестными ошибками:

%1</translation>
    </message>
</context>
<context>
    <name>XboxUserStep</name>
    <message>
        <source>Logging in as an Xbox user.</source>
        <translation>Вход как пользователь Xbox.</translation>
    </message>
    <message>
        <source>Xbox user authentication failed: %1</source>
        <translation>Вход пользователя Xbox не удался: %1</translation>
    </message>
    <message>
        <source>Xbox user authentication response could not be understood.</source>
        <translation>Не удалось понять ответ входа пользователя Xbox.</translation>
    </message>
    <message>
        <source>Got Xbox user token</source>
        <translation>Токен пользователя Xbox получен</translation>
    </message>
</context>
</TS>
