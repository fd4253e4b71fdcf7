// The extension's page in the Extensions app: what keeps murvatel-sim from
// serving, as the extension last found it, and the settings, each kept in
// its GSettings key; the extension restarts its helper when one changes.

import Adw from 'gi://Adw';
import Gio from 'gi://Gio';
import Gtk from 'gi://Gtk';

import {ExtensionPreferences} from 'resource:///org/gnome/Shell/Extensions/js/extensions/prefs.js';

// The largest lag the option reader accepts, as the schema's range has it.
const LAG_MAX_MS = 2147483599;

export default class MurvatelPreferences extends ExtensionPreferences {
    fillPreferencesWindow(window) {
        const settings = this.getSettings();

        // Shown while the extension finds something wrong with its helper.
        const problem = new Adw.ActionRow({title: 'murvatel-sim does not serve', title_lines: 0});
        problem.add_prefix(new Gtk.Image({icon_name: 'dialog-warning-symbolic'}));
        const problemGroup = new Adw.PreferencesGroup();
        problemGroup.add(problem);
        const showProblem = () => {
            problem.subtitle = settings.get_string('helper-problem');
            problemGroup.visible = problem.subtitle !== '';
        };
        showProblem();
        const problemId = settings.connect('changed::helper-problem', showProblem);
        window.connect('close-request', () => settings.disconnect(problemId));

        const group = new Adw.PreferencesGroup({
            description: 'Murvatel carries the pointer across corners and edge ends where it sticks between monitors.',
        });

        const corners = new Adw.SwitchRow({
            title: 'Corners only',
            subtitle: 'Act only at the four corners of each monitor; edges are left alone',
        });
        settings.bind('corners', corners, 'active', Gio.SettingsBindFlags.DEFAULT);
        group.add(corners);

        const lag = new Adw.SpinRow({
            title: 'Lag',
            subtitle: 'The least time between two jumps, in milliseconds; 0 for none',
            adjustment: new Gtk.Adjustment({lower: 0, upper: LAG_MAX_MS, step_increment: 100, page_increment: 1000}),
        });
        settings.bind('lag', lag, 'value', Gio.SettingsBindFlags.DEFAULT);
        group.add(lag);

        // Applied on Enter or the apply button, not at each key: each value
        // set restarts the helper.
        const helperGroup = new Adw.PreferencesGroup({
            description: 'Where murvatel-sim is, as a full path. Leave it empty for /usr/bin/murvatel-sim, ' +
                'else ~/.local/bin/murvatel-sim.',
        });
        const helperPath = new Adw.EntryRow({
            title: 'murvatel-sim',
            text: settings.get_string('helper-path'),
            show_apply_button: true,
        });
        helperPath.connect('apply', () => settings.set_string('helper-path', helperPath.text.trim()));
        helperGroup.add(helperPath);

        const page = new Adw.PreferencesPage();
        page.add(problemGroup);
        page.add(group);
        page.add(helperGroup);
        window.add(page);
    }
}
