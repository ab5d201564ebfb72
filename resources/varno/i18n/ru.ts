<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>AccountData</name>
    <message>
        <source>No Minecraft profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountList</name>
    <message>
        <source>MSA</source>
        <comment>Account type</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline</source>
        <comment>Account type</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <comment>Account type</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minecraft username associated with the account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type of the account (MSA or Offline)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current status of the account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AssetUpdateTask</name>
    <message>
        <source>Updating assets index...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to download the assets index:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The assets index id is not a valid file name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asset index for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read the assets index!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mojang</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Getting the asset files from %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to download assets:
%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthFlow</name>
    <message>
        <source>Initializing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finished all authentication steps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing to log in...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authentication task succeeded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client ID has changed. New session needs to be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encountered an error during authentication.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to authenticate. The session has expired.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to authenticate. The account no longer exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to contact the authentication server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown account task state: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutoInstallJava</name>
    <message>
        <source>The automatic Java mechanism detected a 32-bit installation of Java.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No compatible Java version was found. Using the default one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your system (%1-%2) is not compatible with automatic Java installation. Using the default Java path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your meta information is out of date or doesn&apos;t have the information necessary to determine what installation of Java should be used. Using the default Java path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No compatible Java version was found (the binary file does not exist). Using the default one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compatible Java found at: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No versions of Java were found for your operating system: %1-%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No compatible version of Java was found. Using the default one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not determine Java download type!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install Java</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BaseProfiler</name>
    <message>
        <source>Profiler aborted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckJava</name>
    <message>
        <source>Java checker library could not be found. Please check your installation.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckUpdateTask</name>
    <message>
        <source>No valid version found for this resource. It&apos;s probably unavailable for the current game version / mod loader.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No valid version found for this resource. It&apos;s probably unavailable for the current game version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ComponentUpdateTask</name>
    <message>
        <source>Loading components</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The components did not settle after %1 rounds of dependency resolution. A requirement cannot be met; check the components&apos; versions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some component metadata load tasks failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading metadata for %1 components</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not download metadata for %1 %2. Please change the version or try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Component metadata update task failed while downloading from remote server:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conflicting requirements detected during dependency checking!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instance has conflicting dependencies.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instance has unresolved dependencies while loading/checking for launch.</source>
        <translation type="unfinished"></translation>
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
    <name>CreateGameFolders</name>
    <message>
        <source>Couldn&apos;t create the main game folder</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataPackFolderModel</name>
    <message>
        <source>Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pack Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is the data pack enabled? (Only valid for ZIPs)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name of the data pack.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data pack format ID, as well as the Minecraft versions it was designed for.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The date and time this data pack was last changed (or added).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EnsureAvailableMemory</name>
    <message>
        <source>The system is under increased memory pressure.
This may lead to lag or slowdowns.
If possible, close other applications before continuing.

Launch anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your system is under critical memory pressure.
This may lead to severe slowdowns, crashes or system instability.
It is recommended to close other applications or restart your system.

Launch anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High memory pressure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system is under high memory pressure</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EnsureMetadataTask</name>
    <message>
        <source>Checking if resources have metadata...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requesting metadata information from %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requesting metadata information from %1 for &apos;%2&apos;...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parsing API response from Modrinth for &apos;%1&apos;...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parsing API response from CurseForge for &apos;%1&apos;...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EnsureOfflineLibraries</name>
    <message>
        <source>
This instance cannot be launched because some libraries are missing or have not been downloaded yet. Please try again in online mode with a working Internet connection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExtractNatives</name>
    <message>
        <source>Couldn&apos;t extract native jar &apos;%1&apos; to destination &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FTB::PackInstallTask</name>
    <message>
        <source>Getting the manifest...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to find pack version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no network access to download the pack with.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid FTB manifest.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not understand pack manifest:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTB returned a different pack version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolving mods...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid manifest: There&apos;s no information available to download the file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is hosted on CurseForge, and downloads from CurseForge are not available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not start resolving the pack&apos;s CurseForge files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating the instance...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the components of the new instance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the settings of the new instance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading mods...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mod download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid FTB download entry: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The FTB manifest has no client files.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Flame::FileResolvingTask</name>
    <message>
        <source>Resolving mod IDs...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 has a name that leads to an arbitrary location (%2). This is a security risk and isn&apos;t allowed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid data returned from the API.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parsing API response from CurseForge for &apos;%1&apos;...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FlameCheckUpdate</name>
    <message>
        <source>Preparing resources for CurseForge...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parsing the API response from CurseForge for &apos;%1&apos;...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parsing API response from CurseForge for &apos;%1&apos;...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resource has a new update available, but is not downloadable using CurseForge.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FoldersTask</name>
    <message>
        <source>Failed to create folder for Minecraft binaries.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GameType</name>
    <message>
        <source>Survival</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adventure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spectator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GenericProfiler</name>
    <message>
        <source>Started process: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GetModDependenciesTask</name>
    <message>
        <source>Get dependencies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A network error occurred. Could not load project dependencies:%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GetSkinStep</name>
    <message>
        <source>Getting skin.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got skin</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GlobalSettingsRegistry</name>
    <message>
        <source>Cannot display this log since the log length surpassed %1 lines.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GuiUtil</name>
    <message>
        <source>Confirm Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are about to upload &quot;%1&quot; to %2.
You should double-check for personal information.

Are you sure?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Truncation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The log has %1 lines, exceeding </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos; limit of %2.
The launcher can keep the first %3 and last %4 lines, trimming the middle.

If you choose &apos;No&apos;, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> will only keep the first %2 lines, cutting off potentially useful info like crashes at the end.

Proceed with truncation?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to upload logs!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logs upload aborted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task has been aborted by the user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &lt;a href=&quot;%1&quot;&gt;link to the uploaded log&lt;/a&gt; has been placed in your clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImgurUpload</name>
    <message>
        <source>Could not open file %1 for reading: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstanceCopyTask</name>
    <message>
        <source>Copying instance %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instance folder copy failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instance folder copy has been aborted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstanceCreationTask</name>
    <message>
        <source>Error while creating new instance:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error while creating new instance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip</source>
        <translation type="unfinished">Пропустить</translation>
    </message>
    <message>
        <source>Downloading game files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not download game files: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstanceImportTask</name>
    <message>
        <source>Downloading modpack:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modpacks cannot be downloaded without the launcher&apos;s download cache.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modpack download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attempting to determine instance type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to open supplied modpack zip file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive does not contain a recognized modpack type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extracting modpack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Technic packs cannot be imported by this launcher yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CurseForge packs cannot be imported by this launcher yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modrinth packs cannot be imported by this launcher yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pack&apos;s version is not known.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pack could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstanceList</name>
    <message>
        <source>%1 Instance</source>
        <translation type="unfinished"></translation>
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
    <name>InstanceStaging</name>
    <message>
        <source>Could not create staging folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instance list went away before the instance could be committed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to commit instance, even after multiple retries. It is being blocked by something.</source>
        <translation type="unfinished"></translation>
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
        <translation>&amp;Завершить</translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JVisualVM</name>
    <message>
        <source>VisualVM started</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Java</name>
    <message>
        <source>Refusing to download Java from %1: only https addresses are allowed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Java download %1 has no checksum to check it against.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Java::ArchiveDownloadTask</name>
    <message>
        <source>The download cache is not available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Java archive address %1 names no usable file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extracting Java</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to open supplied zip file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No files were found in the supplied zip file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Java archive holds a link that leads outside its folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Java::InstallDialog</name>
    <message>
        <source>&amp;Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mojang</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adoptium</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Azul Zulu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IBM Semeru Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install Java</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Java runtime name &quot;%1&quot; is not a plain folder name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not determine Java download type!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abort</source>
        <translation type="unfinished">Прервать</translation>
    </message>
</context>
<context>
    <name>Java::InstallJavaPage</name>
    <message>
        <source>No Java versions are currently available in the meta.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t load or download the Java version lists!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Java versions are currently available for your OS.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Java::ManifestDownloadTask</name>
    <message>
        <source>The network is not available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refusing to download Java from %1: only https addresses are allowed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Java runtime file %1 has no checksum to check it against.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Java runtime file %1 would be written outside its folder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Java::RuntimeDownloadTask</name>
    <message>
        <source>Downloading Java</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to find Java binary path</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Java::RuntimeStaging</name>
    <message>
        <source>The Java runtime name &quot;%1&quot; is not a plain folder name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create the Java folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create a staging folder for %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was staged for %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not make room for %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not move the previous runtime %1 aside.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not move the new runtime into %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Java::SymlinkTask</name>
    <message>
        <source>Checking for Java binary path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching for Java binary path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to find Java binary path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collecting folders to symlink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Symlinking Java binary path</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JavaChecker</name>
    <message>
        <source>Java checker library could not be found. Please check your installation.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JavaCommon</name>
    <message>
        <source>You tried to manually set a JVM memory option (using &quot;-XX:PermSize&quot;, &quot;-XX:MaxHeapSize&quot;, &quot;-XX:InitialHeapSize&quot;, &quot;-Xmx&quot; or &quot;-Xms&quot;).
There are dedicated boxes for these in the settings (Java tab, in the Memory group at the top).
This message will be displayed until you remove them from the JVM arguments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You tried to pass required Java version argument to the JVM (using &quot;-version:xxx&quot;). This is not safe and will not be allowed.
This message will be displayed until you remove this from the JVM arguments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JVM arguments warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Java test succeeded!&lt;br /&gt;Platform reported: %1&lt;br /&gt;Java version reported: %2&lt;br /&gt;Java vendor reported: %3&lt;br /&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;br /&gt;Warnings:&lt;br /&gt;&lt;font color=&quot;orange&quot;&gt;%1&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Java test success</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The specified Java binary didn&apos;t work with the arguments you provided:&lt;br /&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Java test failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The specified Java binary didn&apos;t work.&lt;br /&gt;You should press &apos;Detect&apos;, or set the path to the Java executable.&lt;br /&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Java checker library could not be found. Please check your installation.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JavaListLoadTask</name>
    <message>
        <source>Detecting Java installations...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KVLZip</name>
    <message>
        <source>The entry %1 of %2 is damaged: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds more than the %1 bytes its header declares</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds %1 bytes, but its header declares %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KVLZip::ExportToZipTask</name>
    <message>
        <source>Adding files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder doesn&apos;t exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not add:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compressing: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not read and compress %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A zip error occurred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not replace %1 with the new zip</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KVLZip::ExtractZipTask</name>
    <message>
        <source>Extracting files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unpacking: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extracting empty archives seems odd...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LaunchController</name>
    <message>
        <source>Select account</source>
        <translation>Выбор учётной записи</translation>
    </message>
    <message>
        <source>No game profile</source>
        <translation>Нет игрового профиля</translation>
    </message>
    <message>
        <source>This account has no game profile yet. Set one up on the game&apos;s web site first.</source>
        <translation>У этой учётной записи ещё нет игрового профиля. Сначала создайте его на сайте игры.</translation>
    </message>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Log4j Parse Error] Failed to parse log4j log event: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LauncherLoginStep</name>
    <message>
        <source>Fetching Minecraft access token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get Minecraft access token: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to parse the Minecraft access token response.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got Minecraft access token</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LauncherPartLaunch</name>
    <message>
        <source>Launcher library could not be found. Please check your installation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legacy launcher library could not be found. Please check your installation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server address &quot;%1&quot; is not a valid host name or address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The wrapper command &quot;%1&quot; couldn&apos;t be found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not launch Minecraft: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game crashed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LegacyFMLLibrariesTask</name>
    <message>
        <source>Checking for FML libraries...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading FML libraries...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FML libraries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying FML libraries into the instance...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed creating FML library folder inside the instance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed copying Forge/FML library: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to download the following files:
%1

Reason:%2
Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibrariesTask</name>
    <message>
        <source>Downloading required library files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The components of this instance could not be resolved, so its libraries are unknown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Libraries for instance %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Null jar is specified in the metadata, aborting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some artifacts marked as &apos;local&apos; are missing their files:
%1

You need to either add the files, or removed the packages that require them.
You&apos;ll have to correct this problem manually.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game update failed: it was impossible to fetch the required libraries.
Reason:
%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalDataPackParseTask</name>
    <message>
        <source>process failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalResourceUpdateTask</name>
    <message>
        <source>Updating index for resource:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid metadata</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write the metadata of %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalShaderPackParseTask</name>
    <message>
        <source>this is not a shader pack</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalTexturePackParseTask</name>
    <message>
        <source>this is not a texture pack</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalWorldSaveParseTask</name>
    <message>
        <source>this is not a world</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process crashed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process crashed with exitcode %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process exited with code %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The process failed to start: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MSADeviceCodeStep</name>
    <message>
        <source>Logging in with Microsoft account(device code).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device authorization failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device authorization failed: required fields missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Access failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the reply holds no access token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got MSA token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task aborted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MSAStep</name>
    <message>
        <source>Logging in with Microsoft account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microsoft user authentication failed - client identification has changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microsoft user authentication failed - refresh token is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got MSA token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to refresh token.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microsoft user authentication failed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Meta::BaseEntityLoadTask</name>
    <message>
        <source>The meta-data file name %1 is not a valid path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading local file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The meta-data server cannot be reached without the launcher&apos;s network services.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Meta::Index</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load meta for %1:%2</source>
        <comment>This is for the task name that loads the meta index.</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Meta::VersionList</name>
    <message>
        <source>Load meta for %1</source>
        <comment>This is for the task name that loads the meta index.</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MinecraftAccount</name>
    <message>
        <source>Aborted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MinecraftInstance</name>
    <message>
        <source>Not launching: the launch script entry &quot;%1&quot; holds a line break.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;SESSION ID&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;ACCESS TOKEN&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;PROFILE ID&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minecraft %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, last played on %1 for %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, total played for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, has crashed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Launch</source>
        <translation type="unfinished">&amp;Запустить</translation>
    </message>
    <message>
        <source>Launch &amp;Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profilers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No Profiler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MinecraftProfileStep</name>
    <message>
        <source>Fetching the Minecraft profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account has no Minecraft profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minecraft Java profile acquisition failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minecraft Java profile response could not be parsed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got Minecraft profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModFolderModel</name>
    <message>
        <source>Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Provider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loaders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minecraft Versions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requires</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Required By</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is the mod enabled?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name of the mod.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The version of the mod.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The date and time this mod was last changed (or added).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The source provider of the mod.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The size of the mod.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On what environment the mod is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mod loader.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The supported minecraft versions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The release type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For each mod, the number of other mods it depends on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For each mod, the number of other mods which depend on it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModMinecraftJar</name>
    <message>
        <source>Couldn&apos;t create the bin folder for Minecraft.jar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t remove stale jar file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create the custom Minecraft jar file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModrinthAPI</name>
    <message>
        <source>Sort by Relevance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Follows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Newest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Last Updated</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModrinthCheckUpdate</name>
    <message>
        <source>Preparing resources for Modrinth...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for the API response from Modrinth...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parsing the API response from Modrinth...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MojangVersionFormat</name>
    <message>
        <source>The &apos;minimumLauncherVersion&apos; value of this version (%1) is higher than supported by %3 (%2). It might not work properly!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library %1 name is broken and cannot be processed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MultipleOptionsTask</name>
    <message>
        <source>All attempts have failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attempting task %1 out of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Net::NetRequest</name>
    <message>
        <source>Requesting %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 B/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 /s (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Request Rate Limited for %n second(s): Retry After %1</source>
        <comment>seconds</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Rate Limited: Waiting %n second(s)</source>
        <comment>seconds</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The server sent an unreadable redirect: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many redirects while requesting %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refusing the redirect from %1 to %2: it leaves the secure connection.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NetJob</name>
    <message>
        <source>Failed to abort all tasks in the NetJob!</source>
        <translation>Не удалось остановить все загрузки.</translation>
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
    <name>NewsChecker</name>
    <message>
        <source>Failed to load news RSS feed:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download cache is not available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewsEntry</name>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No content.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NullInstance</name>
    <message>
        <source>Unknown instance type</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OneSixVersionFormat</name>
    <message>
        <source>The component&apos;s &apos;uid&apos; contains illegal characters! This can cause security issues.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version file has both &apos;+libraries&apos; and &apos;libraries&apos;. This is no longer supported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL for the main jar could not be determined - Mojang removed the server that we used as fallback.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version file contains unsupported element &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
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
    <name>PackProfile</name>
    <message>
        <source>Components file %1 doesn&apos;t exist. This should never happen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t open %1 for reading: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t parse %1 as json: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid component file version, expected %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t parse %1 : bad file format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PixmapCache</name>
    <message>
        <source>pixmap cache misses by eviction happened too fast, increasing cache size to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pixmap cache misses by eviction happened too fast, doing nothing as the cache size reached it&apos;s limit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PostLaunchCommand</name>
    <message>
        <source>Running Post-Launch command: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post-Launch command failed with code %1.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post-Launch command ran successfully.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Post-Launch command is empty.

</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreLaunchCommand</name>
    <message>
        <source>Running Pre-Launch command: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre-Launch command failed with code %1.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre-Launch command ran successfully.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Pre-Launch command is empty.

</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileUtils</name>
    <message>
        <source>Unable to open the version file %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to process the version file %1: %2 at line %3 column %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid order file version, expected %1</source>
        <translation type="unfinished"></translation>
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
    <name>QObject</name>
    <message>
        <source>Cannot rename instance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New instance root (%1) already exists. &lt;br /&gt;Only the metadata will be renamed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot rename instance folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instance folder cannot be renamed while the instance is running.

Only the instance name will be changed. The folder will keep its current name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename instance folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you also like to rename the instance folder?

Old name: %1
New name: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remember my choice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renaming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occurred when performing the following renaming operation: &lt;br/&gt; - Old instance root: %1&lt;br/&gt; - New instance root: %2&lt;br/&gt;Only the metadata is renamed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are linked instances</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The following instance(s) might reference files in this instance:

%1

%2 it could break the other instance(s), 

Do you wish to proceed?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Could not fix permissions for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Similar modpack was found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One or more of your instances are from this same modpack%1. Do you want to create a separate instance, or update the existing one?

NOTE: Make sure you made a backup of your important instance data before updating, as worlds can be corrupted and some configuration may be lost (due to pack overrides).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update existing instance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create new instance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change instance name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instance&apos;s name seems to include the old version. Would you like to update it?

Old name: %1
New name: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Existing Save Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An earlier version of this mod pack installed save files.
Would you like to remove those existing saves as part of this update?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assets for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patch is not loaded yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download of meta file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown format version!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished">Ошибка</translation>
    </message>
    <message>
        <source>Empty path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid JProfiler install</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid path to VisualVM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path does not seem to be a MCEdit path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minecraft Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Featured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Popularity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Last Updated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Author</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Category</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Game Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mod</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>resource pack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>shader pack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data pack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>world save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>texture pack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error handling file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>invalid compression level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>invalid or incomplete deflate data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zlib version mismatch!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1d %2h %3min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1h %2min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1min %2s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: %1 returned unexpected status code %2 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: %1 returned a malformed response body</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to parse response from hastebin server: expected JSON but got an invalid response. Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to parse response from pasteGG server: expected JSON but got an invalid response. Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: %1 returned an error code: %2
Error message: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to parse response from mclogs server: expected JSON but got an invalid response. Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: %1 returned an error: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Resource</name>
    <message>
        <source>item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not marked as compatible with the instance&apos;s game version.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResourceDownloadTask</name>
    <message>
        <source>Resource download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading resource:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file name &quot;%1&quot; does not stay inside the folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to rename shader config from &apos;%1&apos; to &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResourceFolderModel</name>
    <message>
        <source>Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Provider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is the resource enabled?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name of the resource.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The date and time this resource was last changed (or added).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The source provider of the resource.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The size of the resource.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Warning: This resource is symbolically linked from elsewhere. Editing it will also change the original.
Canonical Path: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Warning: This resource is hard linked elsewhere. Editing it will also change the original.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Override Columns Visibility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show / Hide Columns</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResourcePackFolderModel</name>
    <message>
        <source>Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pack Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Provider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is the resource pack enabled?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name of the resource pack.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The resource pack format ID, as well as the Minecraft versions it was designed for.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The date and time this resource pack was last changed (or added).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The source provider of the resource pack.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The size of the resource pack.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServersModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShaderPackIndexMigrateTask</name>
    <message>
        <source>Failed to migrate shaderpack metadata from .index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to remove old .index dir</source>
        <translation type="unfinished"></translation>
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
    <name>Task</name>
    <message>
        <source>Aborted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskStepWrapper</name>
    <message>
        <source>Instance update failed because: %1

</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TexturePackFolderModel</name>
    <message>
        <source>Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Provider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is the texture pack enabled?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name of the texture pack.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The date and time this texture pack was last changed (or added).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The source provider of the texture pack.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The size of the texture pack.</source>
        <translation type="unfinished"></translation>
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
    <name>VanillaCreationTask</name>
    <message>
        <source>Creating instance from version %1</source>
        <translation type="unfinished"></translation>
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
        <source>В этой сборке не указан адрес набора текстур.</source>
        <translation>В этой сборке не указан адрес набора текстур.</translation>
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
        <source>Ошибка запуска Minecraft. Откройте журнал для подробностей.</source>
        <translation>Ошибка запуска Minecraft. Откройте журнал для подробностей.</translation>
    </message>
</context>
<context>
    <name>VarnoServerStatus</name>
    <message>
        <source>○  Статус неизвестен</source>
        <translation>○  Статус неизвестен</translation>
    </message>
    <message>
        <source>○  Сервер недоступен</source>
        <translation>○  Сервер недоступен</translation>
    </message>
    <message>
        <source>●  Онлайн  ·  %1 / %2 игроков</source>
        <translation>●  Онлайн  ·  %1 / %2 игроков</translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Java major version is incompatible. Things might break.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This instance is not compatible with Java version %1.
Please switch to one of the following Java versions for this instance:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Java version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to instance Java settings to change your Java version or disable the Java compatibility check if you know what you&apos;re doing.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VersionSelectWidget</name>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Architecture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Released</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorldList</name>
    <message>
        <source>This world is symbolically linked from elsewhere.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
This world is hard linked elsewhere.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning: This world is symbolically linked from elsewhere. Editing it will also change the original.
Canonical Path: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning: This world is hard linked elsewhere. Editing it will also change the original.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Played</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name of the world.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game mode of the world.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date and time the world was last played.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size of the world on disk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information and warnings about the world.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>XboxAuthorizationStep</name>
    <message>
        <source>Getting authorization to access %1 services.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get authorization for %1 services: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown STS error for %1 services: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not parse authorization response for access to %1 services.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server has changed %1 authorization user hash in the reply. Something is wrong.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got authorization to access %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot parse %1 authorization error response as JSON: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XErr element is missing from %1 authorization error response.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Microsoft account was banned by Xbox for violating one or more Community Standards for Xbox and is unable to be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Microsoft account is currently restricted and your guardian has not given you permission to play online. Login to %1 and have your guardian change your permissions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Microsoft account does not have an Xbox Live profile. Buy the game on %1 first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Microsoft account has not accepted Xbox&apos;s Terms of Service. Please login and accept them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xbox Live is not available in your country. You&apos;ve been blocked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Microsoft account requires proof of age to play. Please login to %1 to provide proof of age.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Microsoft account has reached its limit for playtime. This Microsoft account has been blocked from logging in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Microsoft account is underaged and is not linked to a family.

Please set up your account according to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XSTS authentication ended with unrecognized error(s):

%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>XboxUserStep</name>
    <message>
        <source>Logging in as an Xbox user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xbox user authentication failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xbox user authentication response could not be understood.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got Xbox user token</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
